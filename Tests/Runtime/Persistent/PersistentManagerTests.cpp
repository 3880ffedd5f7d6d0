// The persistent manager over real files: stream paths, instance IDs,
// whole-file blocks and loading scripts on dereference.
#include <string>

#include "PersistenceTestClasses.h"
#include "PersistenceTestSupport.h"
#include "Runtime/Mono/MonoScript.h"

namespace
{
// Checks how the manager names streams, allots instance IDs and loads objects from files when they
// are first dereferenced. The loading tests write a file, ask for the ID of a path and local ID,
// and pass that ID to InstanceIDToObject, which triggers the read. Asking for an ID loads nothing,
// so several tests first check that the object is absent. The remapper tests need neither files
// nor a manager and check only the arithmetic between local IDs and instance IDs.
TEST_F(PersistentManagerTest, PathsInAnotherLetterCaseNameTheSameStream)
{
    const int32_t first = manager.FindOrAddPath("Assets/Level.Assets", true);
    EXPECT_EQ(first, manager.FindOrAddPath("assets/level.ASSETS", true));
    // The spelling that added the stream is kept; later spellings only find it.
    EXPECT_EQ("Assets/Level.Assets", std::string(manager.GetPathName(first).c_str()));
    // With false an unknown path is not added and the answer is -1.
    EXPECT_EQ(-1, manager.FindOrAddPath("other", false));
}

// IDs go up in steps of two, and a known pair gets its old ID back. "A" is the same stream as "a",
// so local ID 2 there is simply the next new object and gets 4. After the skip the next ID is
// 10002 instead of 6.
TEST_F(PersistentManagerTest, InstanceIDsStartAtTwoAndSkipTheReservedRange)
{
    EXPECT_EQ(2, manager.InstanceIDForPathAndLocalID("a", 1));
    EXPECT_EQ(4, manager.InstanceIDForPathAndLocalID("A", 2));
    EXPECT_EQ(2, manager.InstanceIDForPathAndLocalID("a", 1));
    manager.SkipReservedInstanceIDs();
    EXPECT_EQ(10002, manager.InstanceIDForPathAndLocalID("a", 3));
}

// Path ID 0 is the null reference whatever the file ID. Path ID 7 could name an object, but with
// no read in progress there is no file to resolve it against.
TEST_F(PersistentManagerTest, APathIDZeroOrNoReadInProgressResolvesToNothing)
{
    EXPECT_EQ(0, manager.LocalIdentifierToInstanceID(0, 0));
    EXPECT_EQ(0, manager.LocalIdentifierToInstanceID(5, 0));
    EXPECT_EQ(0, manager.LocalIdentifierToInstanceID(0, 7));
}

TEST(InstanceIDRemapperBlocks, LocalIDsMapIntoTheBlockAndBackUntilCleared)
{
    InstanceIDRemapper remapper;
    ASSERT_TRUE(remapper.SetBlock(3, 10));
    const int32_t id = remapper.ObjectFileRefToInstanceID(ObjectFileRef{3, 7});
    // A block reserves two IDs per local ID, counted from 2 here, so local ID 7 gives 16.
    EXPECT_EQ(2 + 14, id);
    ObjectFileRef ref;
    ASSERT_TRUE(remapper.InstanceIDToObjectFileRef(id, ref));
    EXPECT_EQ(3, ref.serializedFileIndex);
    EXPECT_EQ(7, ref.localID);
    // Local ID 11 is past the block's highest, 10, and gets 0 rather than an ID outside the block.
    EXPECT_EQ(0, remapper.ObjectFileRefToInstanceID(ObjectFileRef{3, 11}));
    remapper.ClearBlock();
    EXPECT_FALSE(remapper.InstanceIDToObjectFileRef(id, ref));
}

TEST(InstanceIDRemapperBlocks, PathIDsThatDoNotFitAreRejected)
{
    // A negative highest ID is invalid, and the others would exceed the int32_t range once
    // doubled.
    const int64_t cases[] = {-1, int64_t(INT32_MAX), int64_t(1) << 40, INT64_MAX};
    for (int64_t highest : cases)
    {
        InstanceIDRemapper remapper;
        EXPECT_FALSE(remapper.SetBlock(0, highest)) << highest;
        EXPECT_FALSE(remapper.HasBlock());
        // The refused block used up no IDs: this is the ordinary first ID, where a block would
        // have given 2 + 2 = 4.
        EXPECT_EQ(2, remapper.ObjectFileRefToInstanceID(ObjectFileRef{0, 1}));
    }
}

TEST_F(PersistentManagerTest, AStoredObjectLoadsOnFirstDereference)
{
    const std::string path = WriteScripts("scripts.assets", {-100, 50});
    // Path IDs follow the order of writing, so 2 is the script with execution order 50.
    const int32_t id = manager.InstanceIDForPathAndLocalID(path.c_str(), 2);
    EXPECT_EQ(nullptr, Object::IDToPointer(id));
    MonoScript* script = DynamicObjectCast<MonoScript>(InstanceIDToObject(id));
    ASSERT_NE(nullptr, script);
    EXPECT_EQ(50, script->GetExecutionOrder());
    EXPECT_TRUE(script->IsPersistent());
    EXPECT_EQ(script, Object::IDToPointer(id));
    DestroySingleObject(script);
    // Destroyed stored objects never come back.
    EXPECT_EQ(nullptr, InstanceIDToObject(manager.InstanceIDForPathAndLocalID(path.c_str(), 2)));
}

TEST_F(PersistentManagerTest, UnusedStreamsCloseUnlessTheyHoldDestroyedObjects)
{
    const std::string kept = WriteScripts("kept.assets", {1});
    const std::string closed = WriteScripts("closed.assets", {2});
    Object* destroyed = InstanceIDToObject(manager.InstanceIDForPathAndLocalID(kept.c_str(), 1));
    Object* live = InstanceIDToObject(manager.InstanceIDForPathAndLocalID(closed.c_str(), 1));
    ASSERT_NE(nullptr, destroyed);
    ASSERT_NE(nullptr, live);
    DestroySingleObject(destroyed);
    // Both streams have been read, but only one has had its object destroyed. The live object does
    // not keep its own stream open.
    manager.UnloadUnusedStreams();
    EXPECT_TRUE(manager.IsStreamOpen(kept.c_str()));
    EXPECT_FALSE(manager.IsStreamOpen(closed.c_str()));
    DestroySingleObject(live);
}
// Loads through the global dereference, as a link would. The same path and local ID give the same
// instance ID, so a repeated call asks for the same object.
StoredRecord* LoadRecord(PersistentManager& manager, const std::string& path, int64_t localID)
{
    return DynamicObjectCast<StoredRecord>(InstanceIDToObject(manager.InstanceIDForPathAndLocalID(path.c_str(), localID)));
}

TEST_F(PersistentManagerTest, StoredLinksResolveAgainstTheFileBeingRead)
{
    // Written first because its full path goes into the external list of the file that links to
    // it.
    const std::string other = WriteRecords("other.assets", {{7}});
    struct Case
    {
        RecordSpec spec;
        const char* linkPath;  // null: the link resolves to nothing
        int64_t linkLocalID;
    };
    const Case cases[] = {
        {{1, 0, 0}, nullptr, 0},       // path ID 0 is the null reference
        {{2, 1, 0}, nullptr, 0},       // whatever the file ID
        {{3, 2, 1}, nullptr, 0},       // file ID past the file's external references
        {{5, 0, 2}, "self", 2},        // file ID 0 is the file itself
        {{6, 1, 1}, "other", 1},       // the first external reference
    };
    std::vector<RecordSpec> specs;
    for (const Case& test : cases)
        specs.push_back(test.spec);
    const std::string self = WriteRecords("self.assets", specs, {other});
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        const Case& test = cases[i];
        // Records are found by position, not by value: the fourth case has value 5 but local ID 4.
        StoredRecord* record = LoadRecord(manager, self, static_cast<int64_t>(i + 1));
        ASSERT_NE(nullptr, record);
        EXPECT_EQ(test.spec.value, record->value);
        // Asking again for the pair the link names must give the ID allotted during the read. For
        // the last case, file ID 1 leads to the first external, so the pair is the other file and
        // local ID 1.
        const int32_t expected =
            test.linkPath == nullptr
                ? 0
                : manager.InstanceIDForPathAndLocalID((std::string(test.linkPath) == "self" ? self : other).c_str(),
                                                      test.linkLocalID);
        EXPECT_EQ(expected, record->link.GetInstanceID()) << "record " << i + 1;
    }
}

TEST_F(PersistentManagerTest, AnObjectInAnotherFileLoadsOnFirstDereference)
{
    const std::string target = WriteRecords("target.assets", {{11}, {12}});
    // The link {1, 2} names the first external file and its second record, the one with value 12.
    const std::string source = WriteRecords("source.assets", {{1, 1, 2}}, {target});
    StoredRecord* record = LoadRecord(manager, source, 1);
    ASSERT_NE(nullptr, record);
    const int32_t linkID = record->link.GetInstanceID();
    ASSERT_NE(0, linkID);
    // Reading a reference only allots the ID: the target file is not even opened.
    EXPECT_EQ(nullptr, Object::IDToPointer(linkID));
    EXPECT_FALSE(manager.IsStreamOpen(target.c_str()));

    StoredRecord* linked = DynamicObjectCast<StoredRecord>(InstanceIDToObject(linkID));
    ASSERT_NE(nullptr, linked);
    EXPECT_EQ(12, linked->value);
    EXPECT_EQ(linked, Object::IDToPointer(linkID));
    // The source wakes first and the target only at its own dereference. Loading the target along
    // with the source would already have failed the checks above.
    EXPECT_EQ(std::vector<int32_t>({record->GetInstanceID(), linkID}), RecordWakeLog());
    // The threaded wake-up also runs for an object loaded by a plain dereference, and just once.
    EXPECT_EQ(1, linked->threadedWakeUps);
}
}  // namespace
