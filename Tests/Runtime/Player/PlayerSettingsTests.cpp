// Player settings: the resolution remap in every transfer kind, the checks
// and queries, old field names, the reference pass, and the long stored
// layout written and read back byte for byte.
#include <gtest/gtest.h>

#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/PlayerSettingsTransfer.h"
#include "Tests/Runtime/Objects/ObjectTransferRunner.h"
#include "Tests/Runtime/Player/ManagerTestSupport.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Runs PlayerSettings through whole-file writes and reads in both byte orders, a bare byte write,
// the reference pass and its query methods, and compares fields, sizes and bytes. Each test builds
// its own LocalManager, and where the resolution remap matters a fresh one is needed, because
// writing changes the object as well as reading. The byte offsets and the length sum describe one
// and the same layout, so a field added to the settings moves them together. Two tests touch state
// outside their own objects, the converters and context slot 0, and put it back before they end.
struct RemapCase
{
    // The value placed in the source object, and so in the file.
    int32_t stored;
    // The value the object must hold after the transfer.
    int32_t held;
};
// Only 1 and 2 change, to 6 and 0. The targets 6 and 0 map to themselves, so a second transfer
// changes nothing, and 3 stands for a value the remap leaves alone.
const RemapCase kRemapCases[] = {{1, 6}, {2, 0}, {6, 6}, {0, 0}, {3, 3}};

TEST(PlayerSettings, StoredTargetResolutionIsRemappedWhenRead)
{
    for (bool bigEndian : {false, true})
    {
        for (const RemapCase& test : kRemapCases)
        {
            LocalManager<PlayerSettings> source;
            source->targetResolution = test.stored;
            // This write also remaps the source, so the result below is compared with the table
            // and not with source->targetResolution.
            const DynamicArray<uint8_t> file = WriteSingleObjectFile(*source, PlayerSettings::kClassID, bigEndian);
            LocalManager<PlayerSettings> settings;
            ASSERT_TRUE(ReadSingleObjectFile(file, *settings).read);
            EXPECT_EQ(test.held, settings->targetResolution) << test.stored;
        }
    }
}

// Writing stores the value as held, then the object holds the remapped value.
TEST(PlayerSettings, WriteStoresTheHeldResolutionThenRemapsIt)
{
    LocalManager<PlayerSettings> settings;
    settings->targetResolution = 1;
    const DynamicArray<uint8_t> bytes = WriteToBytes(*settings);
    int32_t stored = 0;
    // Offset 12 is the third 4-byte slot of the 16-byte group that follows the first 4 bytes. With
    // 1 held, the bytes still say 1, while the object moves on to 6.
    std::memcpy(&stored, bytes.data() + 12, sizeof(stored));
    EXPECT_EQ(1, stored);
    EXPECT_EQ(6, settings->targetResolution);
}

TEST(PlayerSettings, ReferencePassVisitsCursorSplashAndPreloadedAssetsAndRemapsResolution)
{
    LocalManager<PlayerSettings> settings;
    settings->defaultCursor = PPtr<Texture2D>(10);
    settings->ps3SplashScreen = PPtr<Texture2D>(20);
    settings->preloadedAssets = {PPtr<Object>(30), PPtr<Object>(40)};
    settings->targetResolution = 2;
    std::vector<int32_t> visited;
    // The callback returns id + 1, so the test sees both that a reference was visited and that the
    // new ID was put back into the field: 10 becomes 11, and 40 becomes 41.
    RemapReferences(*settings,
                    [&](int32_t id, TransferMetaFlags)
                    {
                        visited.push_back(id);
                        return id + 1;
                    });
    // The order counts as well: cursor, splash screen, then the preloaded assets in list order.
    EXPECT_EQ((std::vector<int32_t>{10, 20, 30, 40}), visited);
    EXPECT_EQ(11, settings->defaultCursor.GetInstanceID());
    EXPECT_EQ(41, settings->preloadedAssets[1].GetInstanceID());
    // The resolution is no reference, yet this pass runs the same transfer code, so 2 turns into 0
    // here too.
    EXPECT_EQ(0, settings->targetResolution);
}

TEST(PlayerSettings, CheckConsistencyClampsRenderingPathAndColorSpace)
{
    struct Case
    {
        int32_t renderingPath, colorSpace, expectedPath, expectedSpace;
    };
    // The path is held to 0..3 and the colour space to 0..1: 7 and 5 drop to 3 and 1, negatives
    // rise to 0, and the pair 2 and 1 is already in range and stays.
    const Case cases[] = {{7, 5, 3, 1}, {-2, -3, 0, 0}, {2, 1, 2, 1}};
    for (const Case& test : cases)
    {
        LocalManager<PlayerSettings> settings;
        settings->m_RenderingPath = test.renderingPath;
        settings->m_ActiveColorSpace = test.colorSpace;
        settings->CheckConsistency();
        EXPECT_EQ(test.expectedPath, settings->m_RenderingPath);
        EXPECT_EQ(test.expectedSpace, settings->m_ActiveColorSpace);
    }
}

TEST(PlayerSettings, AutoRotationIsAnsweredForTheFourOrientationsOnly)
{
    LocalManager<PlayerSettings> settings;
    settings->allowedAutorotateToPortraitUpsideDown = false;
    settings->allowedAutorotateToLandscapeLeft = false;
    // The two cleared flags answer at 1 and 3; orientations 0 and 2 still have their default of
    // true.
    const bool expected[] = {true, false, true, false};
    for (int orientation = 0; orientation < 4; ++orientation)
        EXPECT_EQ(expected[orientation], settings->GetAutoRotationAllowed(orientation)) << orientation;
    // The nearest values outside 0..3 on either side. Each gets its own LogCapture, so the count
    // of one message holds for each of them alone.
    for (int outside : {4, -1})
    {
        LogCapture log;
        EXPECT_FALSE(settings->GetAutoRotationAllowed(outside));
        EXPECT_EQ(1u, log.Count("orientation out of range"));
    }
}

TEST(PlayerSettings, DesiredColorSpaceNeedsSRGBRendering)
{
    LocalManager<PlayerSettings> settings;
    settings->m_ActiveColorSpace = 1;
    // The active space 1 is given only when the argument is true; otherwise the answer falls back
    // to 0.
    EXPECT_EQ(0, settings->GetDesiredColorSpace(false));
    EXPECT_EQ(1, settings->GetDesiredColorSpace(true));
}

// An older layout that spelled fields differently.
struct OldPlayerSettings
{
    // The same type name as the current class, so that the stored tree differs in its fields and
    // not in its root type.
    static const char* GetTypeString() { return "PlayerSettings"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // The member names become the field names in the file, so these members must keep their
        // old spelling or the test no longer covers the renames.
        TRANSFER(iPhoneBundleIdentifier);
        TRANSFER(iPhoneBundleVersion);
        TRANSFER(defaultWebScreenWidth);
        TRANSFER(defaultWebScreenHeight);
        TRANSFER(enableHWStatistics);
        // Pads the single bool before it to a 4-byte boundary.
        transfer.Align();
    }
    CoreString iPhoneBundleIdentifier = "com.pellmora.shop";
    CoreString iPhoneBundleVersion = "2.5";
    int32_t defaultWebScreenWidth = 1280;
    int32_t defaultWebScreenHeight = 720;
    bool enableHWStatistics = false;
};

TEST(PlayerSettings, OldFieldNamesAreReadIntoTheCurrentFields)
{
    // The converters have to be in place before the read, which matches the stored fields to the
    // current ones by name.
    RegisterAllConverters();
    OldPlayerSettings old;
    const DynamicArray<uint8_t> file = WriteSingleObjectFile(old, PlayerSettings::kClassID);
    LocalManager<PlayerSettings> settings;
    const ManagerReadResult result = ReadSingleObjectFile(file, *settings);
    // Cleared before the first assertion, since a failing ASSERT_TRUE leaves the test at once and
    // would leave the converters registered for later tests.
    ClearConverters();
    ASSERT_TRUE(result.converted);
    EXPECT_EQ("com.pellmora.shop", settings->bundleIdentifier);
    EXPECT_EQ(1280, settings->defaultScreenWidthWeb);
    EXPECT_EQ(720, settings->defaultScreenHeightWeb);
    // The stored enableHWStatistics arrives in the field behind GetSubmitAnalytics, so the false
    // written above shows through the getter.
    EXPECT_FALSE(settings->GetSubmitAnalytics());
    EXPECT_EQ("2.5", settings->bundleVersion);
    // A field the old layout lacks keeps its default.
    EXPECT_EQ(768, settings->defaultScreenHeight);
}

// Defaults with empty strings: every field has a fixed offset.
TEST(PlayerSettings, DefaultWireFormHasTheDocumentedLength)
{
    LocalManager<PlayerSettings> settings;
    // An empty string still takes 4 bytes for its length, so clearing these two gives the layout a
    // fixed size.
    settings->bundleIdentifier.clear();
    settings->bundleVersion.clear();
    const size_t head = 4 + 16 + 8 + 12 + 8 + 4;        // up to the unused byte and its alignment
    const size_t screen = 28 + 4 + 16 + 8;              // sizes and paths, threading, indicators, orientation flags
    const size_t flags = 20 + 12 + 8 + 4;               // flag run, fullscreen modes, speech, resolution
    const size_t platform = 12 + 8 + 4 + 8 + 4 + 4 + 4; // splash, memory and power, music, ratios, bundle, assets
    // The last flag has no padding after it, so the total is no multiple of 4: 52 + 56 + 44 + 44 +
    // 25 = 221 bytes.
    const size_t tail = 4 + 4 + 16 + 1;                 // store flags, VR, cloud strings, cloud flag
    EXPECT_EQ(head + screen + flags + platform + tail, WriteToBytes(*settings).size());
}

// Sets fields of many kinds to recognisable values, so that a field that is skipped, misplaced or
// read in the wrong byte order shows in the round trip.
void FillPlayerSettings(PlayerSettings& settings)
{
    settings.AndroidProfiler = true;
    settings.defaultScreenOrientation = 3;
    // 6 must be a value the remap leaves alone. With 1 here the first file would store 1, the copy
    // would hold and write 6, and the two files would differ.
    settings.targetResolution = 6;
    settings.companyName = "Pellmora";
    settings.productName = "Bookshop";
    settings.defaultCursor = PPtr<Texture2D>(0);
    // Both numbers are exact in binary floating point, so the round trip can be compared with
    // plain equality.
    settings.cursorHotspot = Vector2f(3.5f, -1.25f);
    settings.m_RenderingPath = 2;
    settings.m_Stereoscopic3D = true;
    settings.iosAppInBackgroundBehavior = -1;
    settings.allowedAutorotateToLandscapeRight = false;
    settings.resizableWindow = true;
    settings.gpuSkinning = true;
    // Four different bytes with the top bit set, so a wrong byte order or a signed reading changes
    // the value.
    settings.xboxSpeechDB = 0xDEADBEEF;
    settings.psp2AcquireBGM = false;
    settings.m_SupportedAspectRatios.ratio16x10 = false;
    // Five characters, so the string needs three bytes of padding before the next field.
    settings.bundleVersion = "2.4.1";
    settings.virtualRealitySupported = true;
    settings.projectName = "shop";
    settings.cloudEnabled = true;
}

TEST(PlayerSettings, StoredFormRoundTripsByteForByteInBothByteOrders)
{
    for (bool bigEndian : {false, true})
    {
        LocalManager<PlayerSettings> source;
        FillPlayerSettings(*source);
        const DynamicArray<uint8_t> file = WriteSingleObjectFile(*source, PlayerSettings::kClassID, bigEndian);
        LocalManager<PlayerSettings> copy;
        const ManagerReadResult result = ReadSingleObjectFile(file, *copy);
        ASSERT_TRUE(result.read);
        // The stored layout equals the current one, so neither byte order needs the converting
        // read.
        EXPECT_FALSE(result.converted);
        EXPECT_EQ("Bookshop", copy->productName);
        EXPECT_EQ(Vector2f(3.5f, -1.25f), copy->cursorHotspot);
        EXPECT_EQ(0xDEADBEEF, copy->xboxSpeechDB);
        EXPECT_FALSE(copy->m_SupportedAspectRatios.ratio16x10);
        EXPECT_TRUE(copy->cloudEnabled);
        // Writing the copy again also covers the fields without a check of their own: a value lost
        // in the read makes the second file differ from the first.
        EXPECT_EQ(ToVector(file), ToVector(WriteSingleObjectFile(*copy, PlayerSettings::kClassID, bigEndian)))
            << bigEndian;
    }
}

// The two bytes nothing reads survive a read and a write; the fields beside
// them are not disturbed.
TEST(PlayerSettings, UnusedStoredBytesAreKept)
{
    LocalManager<PlayerSettings> source;
    source->bundleIdentifier.clear();
    source->bundleVersion.clear();
    DynamicArray<uint8_t> bytes = WriteToBytes(*source);
    // The first 4 + 16 + 8 + 12 + 8 bytes of the layout end at 48, so the unused byte opens the
    // last 4 bytes of the head.
    constexpr size_t kFirstUnused = 48;
    // The head and screen parts take 52 + 56 = 108 bytes, which makes this the twelfth byte of the
    // flag run.
    constexpr size_t kSecondUnused = 119;
    bytes[kFirstUnused] = 1;
    bytes[kSecondUnused] = 1;

    // The edited bytes are put into a file by hand, because writing an object would store its own
    // values; the tree from the source describes their layout.
    TypeTree tree;
    GenerateTypeTree(*source, tree, 0);
    SerializedFileWriter writer(15, false);
    writer.AddType(PlayerSettings::kClassID, tree);
    writer.AddObjectBytes(bytes.data(), bytes.size(), PlayerSettings::kClassID, PlayerSettings::kClassID);
    DynamicArray<uint8_t> file;
    writer.Write(file);

    LocalManager<PlayerSettings> copy;
    ASSERT_TRUE(ReadSingleObjectFile(file, *copy).read);
    // The hotspot's 8 bytes end just before offset 48 and the screen sizes start at 52, so a
    // shifted read of the first unused byte would show in these two.
    EXPECT_EQ(Vector2f(0, 0), copy->cursorHotspot);
    EXPECT_EQ(1024, copy->defaultScreenWidth);
    EXPECT_FALSE(copy->resizableWindow);
    EXPECT_FALSE(copy->gpuSkinning);
    // Compares all the bytes, including the two ones set above, which the copy must have carried
    // along.
    EXPECT_EQ(ToVector(bytes), ToVector(WriteToBytes(*copy)));
}

TEST(PlayerSettings, GettersReadContextSlotZero)
{
    // Needs slot 0 to be empty at the start, so whatever fills it elsewhere has to clear it again.
    EXPECT_EQ(nullptr, GetPlayerSettingsPtr());
    LocalManager<PlayerSettings> settings;
    SetManagerPtrInContext(0, &*settings);
    EXPECT_EQ(&*settings, GetPlayerSettingsPtr());
    EXPECT_EQ(&*settings, &GetPlayerSettings());
    // The slot holds the address of a local object, so it is emptied before that object goes out
    // of scope.
    SetManagerPtrInContext(0, nullptr);
}
}  // namespace
