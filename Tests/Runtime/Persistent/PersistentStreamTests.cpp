// Stream files of the persistent manager: explicit loads, unloading, and the
// wording of load errors.
#include <string>

#include "PersistenceTestClasses.h"
#include "PersistenceTestSupport.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Writes small record files to disk, opens them as streams of the persistent manager and checks
// what is left once a stream is closed. An object is reached by turning a path and a local ID into
// an instance ID and resolving that, which opens a closed stream on demand. A stream can also be
// loaded explicitly under a name of its own, and that name then takes the place of the path in
// lookups. Load errors are asked for by path and compared as whole strings.
constexpr uint32_t kBundleReadOptions = 256;

TEST_F(PersistentManagerTest, AStreamLoadsExplicitlyOnceUntilUnloaded)
{
    const std::string path = WriteRecords("bundle.assets", {{5}});
    LogCapture log;
    // The log capture is already running, so the single entry counted further down also shows that
    // a missing file fails without logging.
    EXPECT_FALSE(manager.LoadStream("bundle", (m_Folder + "/missing").c_str(), kBundleReadOptions, 0, -1));
    EXPECT_FALSE(manager.IsStreamLoaded("bundle"));

    ASSERT_TRUE(manager.LoadStream("bundle", path.c_str(), kBundleReadOptions, 0, -1));
    EXPECT_TRUE(manager.IsStreamLoaded("bundle"));
    EXPECT_FALSE(manager.LoadStream("bundle", path.c_str(), kBundleReadOptions, 0, -1));
    ASSERT_EQ(1u, log.Entries().size());
    EXPECT_EQ("Tryng to load a stream which is already loaded.", log.Entries()[0].message);
    EXPECT_EQ(kLogModeError, log.Entries()[0].mode);

    // Explicitly loaded streams survive the unused-stream sweep.
    manager.UnloadUnusedStreams();
    EXPECT_TRUE(manager.IsStreamOpen("bundle"));
    // The name was loaded in lower case, so finding the record through "BUNDLE" shows that stream
    // names are matched without regard to case.
    StoredRecord* record = DynamicObjectCast<StoredRecord>(InstanceIDToObject(manager.InstanceIDForPathAndLocalID("BUNDLE", 1)));
    ASSERT_NE(nullptr, record);
    EXPECT_EQ(5, record->value);

    manager.UnloadStream("bundle", true);
    EXPECT_FALSE(manager.IsStreamLoaded("bundle"));
    EXPECT_FALSE(manager.IsStreamOpen("bundle"));
    // Succeeds only because the unload also dropped the explicit mark; otherwise it would be
    // refused like the second load above.
    EXPECT_TRUE(manager.LoadStream("bundle", path.c_str(), kBundleReadOptions, 0, -1));
    manager.UnloadStream("bundle", true);
}

TEST_F(PersistentManagerTest, UnloadingAStreamKeepsItsIndexAndInstanceIDs)
{
    const std::string path = WriteRecords("level.assets", {{1}, {2}});
    // With true an unknown path is added; with false it is only looked up, and -1 means that it is
    // not known.
    const int32_t stream = manager.FindOrAddPath(path.c_str(), true);
    const int32_t firstID = manager.InstanceIDForPathAndLocalID(path.c_str(), 1);
    ASSERT_NE(nullptr, InstanceIDToObject(firstID));
    ASSERT_TRUE(manager.IsStreamOpen(path.c_str()));

    manager.UnloadStream(path.c_str(), true);
    EXPECT_FALSE(manager.IsStreamOpen(path.c_str()));
    // Unloading an unknown or closed stream does nothing.
    manager.UnloadStream(path.c_str(), true);
    manager.UnloadStream("never added", true);
    EXPECT_EQ(-1, manager.FindOrAddPath("never added", false));

    EXPECT_EQ(stream, manager.FindOrAddPath(path.c_str(), false));
    EXPECT_EQ(firstID, manager.InstanceIDForPathAndLocalID(path.c_str(), 1));
    // The second record was not resolved before the unload, so its value has to come from the
    // file, which reopens the stream.
    StoredRecord* second = DynamicObjectCast<StoredRecord>(InstanceIDToObject(manager.InstanceIDForPathAndLocalID(path.c_str(), 2)));
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(2, second->value);
    EXPECT_TRUE(manager.IsStreamOpen(path.c_str()));
}

TEST_F(PersistentManagerTest, UnloadingAStreamFreesItsDestroyedListOnlyWhenAsked)
{
    // Each pass has its own file, so the destroyed entry kept by the first pass cannot affect the
    // second.
    for (bool freeDestroyedList : {false, true})
    {
        const std::string path = WriteRecords(freeDestroyedList ? "freed.assets" : "kept.assets", {{3}});
        Object* record = InstanceIDToObject(manager.InstanceIDForPathAndLocalID(path.c_str(), 1));
        ASSERT_NE(nullptr, record);
        DestroySingleObject(record);
        manager.UnloadStream(path.c_str(), freeDestroyedList);
        // The destroyed record is read back from the file only if the unload freed the list: null
        // for kept.assets, a new object for freed.assets.
        Object* again = InstanceIDToObject(manager.InstanceIDForPathAndLocalID(path.c_str(), 1));
        EXPECT_EQ(freeDestroyedList, again != nullptr) << freeDestroyedList;
    }
}

TEST_F(PersistentManagerTest, LoadErrorsNameTheFailure)
{
    const std::string good = WriteRecords("good.assets", {{1}});
    std::string newer = m_Folder + "/newer.assets";
    // Starting from a copy of a loadable file leaves the version as the one thing wrong with it.
    std::system(("cp '" + good + "' '" + newer + "'").c_str());
    {
        // The format version, big-endian at byte 8, one past the highest supported.
        FILE* file = fopen(newer.c_str(), "r+b");
        const unsigned char version[4] = {0, 0, 0, 16};
        fseek(file, 8, SEEK_SET);
        fwrite(version, 1, sizeof(version), file);
        fclose(file);
    }
    const std::string garbage = m_Folder + "/garbage.assets";
    {
        FILE* file = fopen(garbage.c_str(), "wb");
        fputs("tiny", file);
        fclose(file);
    }
    struct Case
    {
        std::string path;
        std::string message;
    };
    const Case cases[] = {
        {good, ""},
        {m_Folder + "/absent.assets", ""},
        {newer, "Failed to load '" + newer +
                    "' because its serialized file version is higher than what this version of Moxel supports."},
        {garbage, "Unknown error occurred while loading '" + garbage + "'."},
    };
    for (const Case& test : cases)
    {
        EXPECT_EQ(test.message, manager.GetStreamLoadError(test.path.c_str()).c_str());
        // An empty message does not mean success, since the absent file gives one too; the open
        // stream tells the two apart.
        EXPECT_EQ(test.message.empty() && test.path == good, manager.IsStreamOpen(test.path.c_str())) << test.path;
    }
}
}  // namespace
