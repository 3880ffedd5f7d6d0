// Build settings: scene file naming and lookups, hash lookups, the version
// number, and the stored form through the tools' writer and the reader.
#include <gtest/gtest.h>

#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/BuildSettingsTransfer.h"
#include "Runtime/Support/VersionNumber.h"
#include "Tests/Runtime/Player/ManagerTestSupport.h"

namespace
{
// Uses BuildSettings as plain data: a test fills the fields, AwakeFromLoad derives the scene file
// names and the version number from them, and the lookups are then queried. The stored form is
// checked by writing one object to a file, reading that into another and comparing the two.
// Reading alone does not refresh the derived values, so a test that needs them wakes the settings
// after the fields are in place. FillBuildSettings supplies the same contents to the size test and
// the round trip.
TEST(BuildSettings, NoScenesBecomeOneEmptySceneInMainData)
{
    LocalManager<BuildSettings> settings;
    settings->AwakeFromLoad(3);
    ASSERT_EQ(1u, settings->m_SceneFileNames.size());
    EXPECT_EQ("mainData", settings->GetSceneFileName(0));
    ASSERT_EQ(1u, settings->scenes.size());
    EXPECT_EQ("", settings->scenes[0]);
    EXPECT_EQ("", settings->GetSceneName(0));
    // The empty name is found here because the scene added to an empty list has an empty path;
    // with real scenes the same lookup gives -1.
    EXPECT_EQ(0, settings->GetSceneIndex(""));
}

TEST(BuildSettings, ScenesAreNamedAndFoundByFileNameIgnoringCase)
{
    LocalManager<BuildSettings> settings;
    settings->scenes = {"Assets/Title.scene", "Assets/Levels/Level1.scene", "Other/level1.scene", "Plain"};
    settings->AwakeFromLoad(3);

    // The file numbers run one behind the index, as scene 0 takes mainData: scene 1 is level0. The
    // data file level1 thus belongs to scene 2, while the lookup of that name below gives 1, so
    // lookups go by scene name and not by data file.
    const char* const files[] = {"mainData", "level0", "level1", "level2"};
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(files[i], settings->GetSceneFileName(i)) << i;
    EXPECT_EQ("Level1", settings->GetSceneName(1));
    EXPECT_EQ("Plain", settings->GetSceneName(3));

    struct Case
    {
        const char* name;
        int32_t index;
    };
    // Two scenes of the same file name: the lower index wins.
    const Case lookups[] = {{"level1", 1}, {"LEVEL1", 1}, {"title", 0}, {"Plain", 3}, {"Level1.scene", -1},
                            {"Levels", -1}, {"", -1}};
    // The whole bare name has to match: "Level1.scene" fails on its extension, and "Levels" is
    // only a folder.
    for (const Case& test : lookups)
        EXPECT_EQ(test.index, settings->GetSceneIndex(test.name)) << test.name;
    EXPECT_EQ(-1, settings->GetSceneIndex(nullptr));

    // Just below and just past the four scenes, then far outside; each gives an empty string.
    for (int32_t outside : {-1, 4, 1000})
    {
        EXPECT_EQ("", settings->GetSceneFileName(outside));
        EXPECT_EQ("", settings->GetSceneName(outside));
    }
}

TEST(BuildSettings, HashesAreFoundByKeyAndUnknownKeysGiveZero)
{
    LocalManager<BuildSettings> settings;
    const Hash128 classHash(0x1111, 0x2222);
    const Hash128 scriptKey(0xFFFFFFFF00000000ull, 1);
    const Hash128 scriptHash(7, 8);
    settings->runtimeClassHashes = {{-5, Hash128(1, 1)}, {4, classHash}, {141, Hash128(3, 3)}};
    settings->scriptHashes = {{Hash128(1, 0), Hash128(9, 9)}, {scriptKey, scriptHash}};

    EXPECT_EQ(classHash, settings->GetRuntimeClassHash(4));
    EXPECT_EQ(Hash128(1, 1), settings->GetRuntimeClassHash(-5));
    // Lies between the stored keys 4 and 141, so a search that settled for a neighbour would be
    // noticed.
    EXPECT_EQ(Hash128(), settings->GetRuntimeClassHash(5));
    EXPECT_EQ(scriptHash, settings->GetScriptHash(scriptKey));
    // Differs from scriptKey in the second word alone, so both words have to be compared.
    EXPECT_EQ(Hash128(), settings->GetScriptHash(Hash128(0xFFFFFFFF00000000ull, 2)));
}

// The version number changes only when the manager is woken.
TEST(BuildSettings, VersionNumberIsTakenAtConstructionAndWake)
{
    LocalManager<BuildSettings> source;
    source->m_Version = "5.1.1f1";
    const DynamicArray<uint8_t> file = WriteSingleObjectFile(*source, BuildSettings::kClassID);

    LocalManager<BuildSettings> settings;
    const int32_t initial = static_cast<int32_t>(ParseVersionToNumber("1.6.0"));
    EXPECT_EQ(initial, settings->m_IntVersion);
    ASSERT_TRUE(ReadSingleObjectFile(file, *settings).read);
    EXPECT_EQ("5.1.1f1", settings->m_Version);
    // The text is already new while the number is still the constructor's. Code that uses
    // m_IntVersion between the read and the wake sees the old value.
    EXPECT_EQ(initial, settings->m_IntVersion);
    settings->AwakeFromLoad(3);
    EXPECT_EQ(static_cast<int32_t>(ParseVersionToNumber("5.1.1f1")), settings->m_IntVersion);
}

void FillBuildSettings(BuildSettings& settings)
{
    settings.scenes = {"Assets/Title.scene", "Assets/Shop/Counter.scene"};
    settings.preloadedPlugins = {"plugin"};
    // hasShadows is true by default, so a false that comes back must have been stored.
    // hasSoftShadows is not touched here and has to come back true.
    settings.hasShadows = false;
    settings.hasLocalLightShadows = false;
    settings.usesOnMouseEvents = false;
    settings.hasClusterRendering = true;
    settings.m_Version = "5.1.1f1";
    settings.m_AuthToken = "token";
    settings.runtimeClassHashes = {{1, Hash128(0x0102030405060708ull, 9)}, {141, Hash128(5, 6)}};
    settings.scriptHashes = {{Hash128(2, 0), Hash128(3, 4)}};
    settings.m_GraphicsAPIs = {11, 8, 99};
}

// The wire form: every string and the flag block padded to 4, map pairs
// packed without padding, hashes never swapped.
TEST(BuildSettings, WireFormHasTheDocumentedSize)
{
    LocalManager<BuildSettings> settings;
    FillBuildSettings(*settings);
    const DynamicArray<uint8_t> bytes = WriteToBytes(*settings);
    // The first 4 is the list's count; each string then has a 4-byte length and its padded text.
    // The two paths have 18 and 25 characters, which take 20 and 28 bytes.
    const size_t scenes = 4 + (4 + 20) + (4 + 28);
    const size_t plugins = 4 + (4 + 8);
    const size_t flags = 16;
    const size_t versions = (4 + 8) + (4 + 8);
    // Each class pair is a 4-byte key and a 16-byte hash, 20 in all; the script pair is two
    // hashes, 32.
    const size_t hashes = (4 + 20 * 2) + (4 + 32);
    const size_t apis = 4 + 4 * 3;
    // 60 + 16 + 16 + 24 + 80 + 16 = 212 bytes.
    EXPECT_EQ(scenes + plugins + flags + versions + hashes + apis, bytes.size());
}

TEST(BuildSettings, StoredFormRoundTripsByteForByteInBothByteOrders)
{
    for (bool bigEndian : {false, true})
    {
        LocalManager<BuildSettings> source;
        FillBuildSettings(*source);
        const DynamicArray<uint8_t> file = WriteSingleObjectFile(*source, BuildSettings::kClassID, bigEndian);

        LocalManager<BuildSettings> copy;
        // The reader is not told the byte order, so it has to learn it from the file.
        const ManagerReadResult result = ReadSingleObjectFile(file, *copy);
        ASSERT_TRUE(result.read);
        // The stored layout equals the current one, so the fields are read directly without
        // conversion.
        EXPECT_FALSE(result.converted);
        EXPECT_EQ(source->scenes, copy->scenes);
        EXPECT_FALSE(copy->hasShadows);
        EXPECT_TRUE(copy->hasSoftShadows);
        EXPECT_TRUE(copy->hasClusterRendering);
        EXPECT_EQ(source->runtimeClassHashes, copy->runtimeClassHashes);
        EXPECT_EQ(source->scriptHashes, copy->scriptHashes);
        EXPECT_EQ(source->m_GraphicsAPIs, copy->m_GraphicsAPIs);
        // Writing the copy again also covers fields not compared above, such as the plugins and
        // m_AuthToken.
        EXPECT_EQ(ToVector(file), ToVector(WriteSingleObjectFile(*copy, BuildSettings::kClassID, bigEndian)))
            << bigEndian;
    }
}

// An older layout: fewer fields, in another order. Named fields are found,
// absent ones keep their defaults.
struct OldBuildSettings
{
    static const char* GetTypeString() { return "BuildSettings"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TRANSFER(m_Version);
        TRANSFER(scenes);
        TRANSFER(isDebugBuild);
        transfer.Align();
    }
    CoreString m_Version = "4.6.2f1";
    BuildSettings::StringList scenes = {"Old/First.scene", "Old/Second.scene"};
    bool isDebugBuild = false;
};

TEST(BuildSettings, ConvertingReadMatchesFieldsByName)
{
    RegisterAllConverters();
    OldBuildSettings old;
    const DynamicArray<uint8_t> file = WriteSingleObjectFile(old, BuildSettings::kClassID);
    LocalManager<BuildSettings> settings;
    const ManagerReadResult result = ReadSingleObjectFile(file, *settings);
    // The converters are shared state, so they are cleared before the first assertion, which could
    // leave the test early.
    ClearConverters();
    ASSERT_TRUE(result.read);
    EXPECT_TRUE(result.converted);
    EXPECT_EQ("4.6.2f1", settings->m_Version);
    EXPECT_EQ(old.scenes, settings->scenes);
    EXPECT_FALSE(settings->isDebugBuild);
    // The old layout has no such field, so the default remains.
    EXPECT_TRUE(settings->hasShadows);
    EXPECT_TRUE(settings->m_GraphicsAPIs.empty());
    settings->AwakeFromLoad(3);
    // The scene names can be looked up once the converted list is woken; "second" matches
    // Old/Second.scene whatever its case.
    EXPECT_EQ(1, settings->GetSceneIndex("second"));
}

TEST(BuildSettings, GettersReadContextSlotTen)
{
    // Relies on the slot being empty when the test starts.
    EXPECT_EQ(nullptr, GetBuildSettingsPtr());
    LocalManager<BuildSettings> settings;
    SetManagerPtrInContext(10, &*settings);
    EXPECT_EQ(&*settings, GetBuildSettingsPtr());
    EXPECT_EQ(&*settings, &GetBuildSettings());
    // The context holds a plain pointer to a local object, so the slot is emptied before that
    // object goes out of scope.
    SetManagerPtrInContext(10, nullptr);
}
}  // namespace
