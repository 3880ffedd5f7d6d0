// The persistent manager over real files: stream paths, instance IDs,
// whole-file blocks and loading scripts on dereference.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "Runtime/FileSystem/AsyncReadManager.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Objects/ObjectModelClasses.h"
#include "Runtime/Serialize/Persistent/PathNamePersistentManager.h"
#include "Runtime/Serialize/Writer/SerializedFileWriter.h"

namespace
{
class PersistenceEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        RegisterObjectModelClasses();
        RegisterMonoBehaviourClass();
        RegisterMonoScriptClass();
        Object::RunClassRegistration();
        Object::RunInitializeCallbacks();
        CreateAsyncReadManager();
    }
    void TearDown() override
    {
        DestroyAsyncReadManager();
        Object::RunCleanupCallbacks();
    }
};
testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new PersistenceEnvironment);

class PersistentManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/persistXXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        m_Folder = pattern;
    }
    void TearDown() override { std::system(("rm -rf '" + m_Folder + "'").c_str()); }

    // A file of scripts with the given execution orders (path IDs 1, 2, ...).
    std::string WriteScripts(const char* name, std::initializer_list<int> orders)
    {
        SerializedFileWriter writer(15, false);
        for (int order : orders)
        {
            MonoScript script(kMemBaseObjectId, kCreateOnLoadingThread);
            script.SetExecutionOrder(order);
            writer.AddObject(script, MonoScript::kClassID);
        }
        DynamicArray<uint8_t> bytes;
        writer.Write(bytes);
        const std::string path = m_Folder + "/" + name;
        FILE* file = fopen(path.c_str(), "wb");
        fwrite(bytes.data(), 1, bytes.size(), file);
        fclose(file);
        return path;
    }

    std::string m_Folder;
    PathNamePersistentManager manager;
};

TEST_F(PersistentManagerTest, PathsInAnotherLetterCaseNameTheSameStream)
{
    const int32_t first = manager.FindOrAddPath("Assets/Level.Assets", true);
    EXPECT_EQ(first, manager.FindOrAddPath("assets/level.ASSETS", true));
    EXPECT_EQ("Assets/Level.Assets", std::string(manager.GetPathName(first).c_str()));
    EXPECT_EQ(-1, manager.FindOrAddPath("other", false));
}

TEST_F(PersistentManagerTest, InstanceIDsStartAtTwoAndSkipTheReservedRange)
{
    EXPECT_EQ(2, manager.InstanceIDForPathAndLocalID("a", 1));
    EXPECT_EQ(4, manager.InstanceIDForPathAndLocalID("A", 2));
    EXPECT_EQ(2, manager.InstanceIDForPathAndLocalID("a", 1));
    manager.SkipReservedInstanceIDs();
    EXPECT_EQ(10002, manager.InstanceIDForPathAndLocalID("a", 3));
}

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
    EXPECT_EQ(2 + 14, id);
    ObjectFileRef ref;
    ASSERT_TRUE(remapper.InstanceIDToObjectFileRef(id, ref));
    EXPECT_EQ(3, ref.serializedFileIndex);
    EXPECT_EQ(7, ref.localID);
    EXPECT_EQ(0, remapper.ObjectFileRefToInstanceID(ObjectFileRef{3, 11}));
    remapper.ClearBlock();
    EXPECT_FALSE(remapper.InstanceIDToObjectFileRef(id, ref));
}

TEST(InstanceIDRemapperBlocks, PathIDsThatDoNotFitAreRejected)
{
    const int64_t cases[] = {-1, int64_t(INT32_MAX), int64_t(1) << 40, INT64_MAX};
    for (int64_t highest : cases)
    {
        InstanceIDRemapper remapper;
        EXPECT_FALSE(remapper.SetBlock(0, highest)) << highest;
        EXPECT_FALSE(remapper.HasBlock());
        EXPECT_EQ(2, remapper.ObjectFileRefToInstanceID(ObjectFileRef{0, 1}));
    }
}

TEST_F(PersistentManagerTest, AStoredObjectLoadsOnFirstDereference)
{
    const std::string path = WriteScripts("scripts.assets", {-100, 50});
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
    manager.UnloadUnusedStreams();
    EXPECT_TRUE(manager.IsStreamOpen(kept.c_str()));
    EXPECT_FALSE(manager.IsStreamOpen(closed.c_str()));
    DestroySingleObject(live);
}
}  // namespace
