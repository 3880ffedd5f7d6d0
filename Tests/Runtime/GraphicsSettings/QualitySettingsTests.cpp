// The quality levels: the six defaults, range checks of stored levels, the
// current level's vertical-sync count and the stored form.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "Platform/Host/PlayerPrefs.h"
#include "Runtime/GraphicsSettings/QualitySettingsTransfer.h"
#include "Tests/Platform/Host/TemporaryPrefsStore.h"
#include "Tests/Runtime/Player/ManagerTestSupport.h"

namespace
{
// The tests follow the level list from its defaults through repair, lookup, loading and storage.
// Most work on a fresh LocalManager instance with six levels and the last one current, change a
// level or the index and then read the result back. CheckConsistency repairs levels and index,
// whereas SetCurrentIndex takes any number, so the lookups have to cope with an index outside the
// list. On load, a level kept in the player preferences takes the place of the current index.
TEST(QualitySettings, SixDefaultLevelsWithFantasticCurrent)
{
    LocalManager<QualitySettings> settings;
    const char* const names[] = {"Fastest", "Fast", "Simple", "Good", "Beautiful", "Fantastic"};
    const int32_t vSync[] = {0, 0, 0, 1, 1, 1};
    // Each budget is four times the one before, from 4 up to 4096.
    const int32_t budgets[] = {4, 16, 64, 256, 1024, 4096};
    const float lodBiases[] = {0.3f, 0.4f, 0.7f, 1.0f, 1.5f, 2.0f};
    ASSERT_EQ(6u, settings->GetLevels().size());
    for (size_t i = 0; i < 6; ++i)
    {
        const QualitySetting& level = settings->GetLevels()[i];
        // The name is wrapped in a std::string so that the text is compared and not the two
        // pointers.
        EXPECT_EQ(names[i], std::string(level.name.c_str()));
        EXPECT_EQ(vSync[i], level.vSyncCount) << i;
        EXPECT_EQ(budgets[i], level.particleRaycastBudget) << i;
        EXPECT_EQ(lodBiases[i], level.lodBias) << i;
        EXPECT_EQ(1, level.shadowProjection) << i;
        EXPECT_EQ(0.33333334f, level.shadowCascade2Split) << i;
        EXPECT_EQ(0.06666667f, level.shadowCascade4Split.x) << i;
        EXPECT_EQ(0.46666667f, level.shadowCascade4Split.z) << i;
    }
    const QualitySetting& good = settings->GetLevels()[3];
    EXPECT_EQ(2, good.shadowCascades);
    EXPECT_EQ(40.0f, good.shadowDistance);
    EXPECT_FALSE(good.softParticles);
    EXPECT_TRUE(good.softVegetation && good.realtimeReflectionProbes && good.billboardsFaceCameraPosition);
    EXPECT_EQ(1, settings->GetLevels()[0].textureQuality);
    EXPECT_EQ(2, settings->GetLevels()[5].antiAliasing);
    EXPECT_EQ(5, settings->GetCurrentIndex());
    // Follows from the two checks before it: index 5 is Fantastic, whose count is 1 in the table
    // above.
    EXPECT_EQ(1, settings->GetCurrentVSyncCount());
}

TEST(QualitySettings, CheckConsistencyClampsStoredValues)
{
    // One broken value for each case. The lambdas capture nothing, so they convert to the plain
    // function pointers held here.
    struct Case
    {
        const char* what;
        void (*store)(QualitySetting&);
        bool (*holds)(const QualitySetting&);
    };
    // Values are brought to the nearest allowed one below, not just limited: anti-aliasing 3 gives
    // 2, 5 gives 4 and 1 gives 0, while 100 stops at 8. Cascades go from 3 to 2 but never under 1.
    // For the NaN bias the comparison with 0 is enough, since NaN equals nothing and would fail
    // it.
    const Case cases[] = {
        {"anti-aliasing 3 is 2", [](QualitySetting& l) { l.antiAliasing = 3; },
         [](const QualitySetting& l) { return l.antiAliasing == 2; }},
        {"anti-aliasing 5 is 4", [](QualitySetting& l) { l.antiAliasing = 5; },
         [](const QualitySetting& l) { return l.antiAliasing == 4; }},
        {"anti-aliasing 100 is 8", [](QualitySetting& l) { l.antiAliasing = 100; },
         [](const QualitySetting& l) { return l.antiAliasing == 8; }},
        {"anti-aliasing 1 is 0", [](QualitySetting& l) { l.antiAliasing = 1; },
         [](const QualitySetting& l) { return l.antiAliasing == 0; }},
        {"cascades 3 are 2", [](QualitySetting& l) { l.shadowCascades = 3; },
         [](const QualitySetting& l) { return l.shadowCascades == 2; }},
        {"cascades 0 are 1", [](QualitySetting& l) { l.shadowCascades = 0; },
         [](const QualitySetting& l) { return l.shadowCascades == 1; }},
        {"blend weights 3 are 2", [](QualitySetting& l) { l.blendWeights = 3; },
         [](const QualitySetting& l) { return l.blendWeights == 2; }},
        {"NaN LOD bias is 0", [](QualitySetting& l) { l.lodBias = std::numeric_limits<float>::quiet_NaN(); },
         [](const QualitySetting& l) { return l.lodBias == 0.0f; }},
        {"negative shadow distance is 0", [](QualitySetting& l) { l.shadowDistance = -5.0f; },
         [](const QualitySetting& l) { return l.shadowDistance == 0.0f; }},
        {"vertical sync 9 is 2", [](QualitySetting& l) { l.vSyncCount = 9; },
         [](const QualitySetting& l) { return l.vSyncCount == 2; }},
        {"vertical sync -1 is 0", [](QualitySetting& l) { l.vSyncCount = -1; },
         [](const QualitySetting& l) { return l.vSyncCount == 0; }},
        {"texture quality 11 is 10", [](QualitySetting& l) { l.textureQuality = 11; },
         [](const QualitySetting& l) { return l.textureQuality == 10; }},
        {"maximum LOD 9 is 7", [](QualitySetting& l) { l.maximumLODLevel = 9; },
         [](const QualitySetting& l) { return l.maximumLODLevel == 7; }},
        {"negative light count is 0", [](QualitySetting& l) { l.pixelLightCount = -3; },
         [](const QualitySetting& l) { return l.pixelLightCount == 0; }},
    };
    for (const Case& test : cases)
    {
        // New settings for each case, so one broken value cannot hide or cause the result of
        // another.
        LocalManager<QualitySettings> settings;
        // Level 2 is not the current one, which is 5, so the check has to go through the list and
        // not just the level in use.
        test.store(settings->GetLevels()[2]);
        settings->CheckConsistency();
        EXPECT_TRUE(test.holds(settings->GetLevels()[2])) << test.what;
    }
}

TEST(QualitySettings, EmptyListGainsGoodAndTheIndexStaysInside)
{
    LocalManager<QualitySettings> settings;
    settings->GetLevels().clear();
    // With no levels an index of 4 points at nothing: the lookup gives null and the vertical-sync
    // count falls back to 0 without reading a level.
    settings->SetCurrentIndex(4);
    EXPECT_EQ(nullptr, settings->GetCurrentLevel());
    EXPECT_EQ(0, settings->GetCurrentVSyncCount());
    // Adds a level first and then pulls the index into the new list, from 4 down to 0. The count
    // of 1 checked below is that of the added Good level.
    settings->CheckConsistency();
    ASSERT_EQ(1u, settings->GetLevels().size());
    EXPECT_STREQ("Good", settings->GetLevels()[0].name.c_str());
    EXPECT_EQ(0, settings->GetCurrentIndex());
    EXPECT_EQ(1, settings->GetCurrentVSyncCount());

    // The other end of the range: a negative index is raised to 0 and not wrapped round.
    settings->SetCurrentIndex(-3);
    settings->CheckConsistency();
    EXPECT_EQ(0, settings->GetCurrentIndex());
}

TEST(QualitySettings, CurrentLevelGivesTheVerticalSyncCount)
{
    LocalManager<QualitySettings> settings;
    // Level 1 starts with a count of 0, so a result of 2 can only come from the level the index
    // selects.
    settings->GetLevels()[1].vSyncCount = 2;
    settings->SetCurrentIndex(1);
    EXPECT_EQ(2, settings->GetCurrentVSyncCount());
    settings->SetCurrentIndex(0);
    EXPECT_EQ(0, settings->GetCurrentVSyncCount());
    // Six is one past the last level. The count of 0 also shows that the index is not clamped when
    // set, because level 5 would have given 1.
    settings->SetCurrentIndex(6);
    EXPECT_EQ(0, settings->GetCurrentVSyncCount());
}

// The level the player chose, kept in the preferences, is the one the
// loaded settings start on.
TEST(QualitySettings, TheStoredPreferenceChoosesTheLevelOnLoad)
{
    constexpr int kReadFromFile = 3;
    // Lives through the whole loop, so a stored value stays until the next case overwrites it. The
    // case without a preference must therefore come first.
    TemporaryPrefsStore store;
    struct Case
    {
        bool stored;
        int32_t value;
        int32_t expected;
    };
    // Without a preference the default of 5 stays. A stored 2 is taken as it is, 99 is brought
    // down to the last level, 5, and -4 is raised to 0.
    const Case cases[] = {{false, 0, 5}, {true, 2, 2}, {true, 99, 5}, {true, -4, 0}};
    for (const Case& c : cases)
    {
        if (c.stored)
            PlayerPrefs::SetInt("MoxelGraphicsQuality", c.value);
        LocalManager<QualitySettings> settings;
        // The preference is applied here, when the settings awake, so it must be stored before
        // this call.
        settings->AwakeFromLoad(kReadFromFile);
        EXPECT_EQ(c.expected, settings->GetCurrentIndex()) << c.value;
    }
}

TEST(QualitySettings, RoundTripInBothByteOrders)
{
    LocalManager<QualitySettings> written;
    // Keeps the first two default levels. A list shorter than the default set shows that reading
    // also shrinks the six levels of the target.
    written->GetLevels().resize(2);
    written->GetLevels()[1].name = "Custom";
    written->GetLevels()[1].vSyncCount = 2;
    written->GetLevels()[1].shadowCascade4Split = Vector3f(0.1f, 0.3f, 0.6f);
    written->GetLevels()[1].softVegetation = true;
    written->SetCurrentIndex(1);
    for (bool bigEndian : {false, true})
    {
        const DynamicArray<uint8_t> file = WriteSingleObjectFile(*written, QualitySettings::kClassID, bigEndian);
        LocalManager<QualitySettings> read;
        ASSERT_TRUE(ReadSingleObjectFile(file, *read).read);
        ASSERT_EQ(2u, read->GetLevels().size());
        // Passes only if both the index of 1 and that level's count came back: level 0 still has a
        // count of 0.
        EXPECT_EQ(2, read->GetCurrentVSyncCount()) << bigEndian;
        // The bytes stand for the remaining fields too, such as the cascade split, the name and
        // the vegetation flag.
        EXPECT_EQ(ToVector(WriteToBytes(*written)), ToVector(WriteToBytes(*read))) << bigEndian;
    }
}

TEST(QualitySettings, TypeTreeOrderAndAlignment)
{
    const std::vector<std::string> lines = ManagerTreeLines<QualitySettings>();
    // Only the start and the end of the tree are compared, which leaves the fields in the middle
    // of a level unchecked by this test.
    const std::vector<std::string> expectedStart = {
        "0 QualitySettings Base -1 0x8000 v5",
        "1 int m_CurrentQuality 4 0x800 v1",
        "1 vector m_QualitySettings -1 0x8800 v1",
        "2 Array Array -1 0x8800 v1 array",
        "3 int size 4 0x800 v1",
        "3 QualitySetting data -1 0x8800 v2",
        "4 string name -1 0x8800 v1",
    };
    // Has to stop the test when it fails: the next line steps that far into the list and would run
    // past its end.
    ASSERT_GT(lines.size(), expectedStart.size());
    EXPECT_EQ(expectedStart, std::vector<std::string>(lines.begin(), lines.begin() + expectedStart.size()));
    // The flags are part of the compared text. softVegetation, billboardsFaceCameraPosition and
    // particleRaycastBudget carry values their neighbours do not, so moving or adding a field near
    // them changes these lines.
    const std::vector<std::string> expectedEnd = {
        "4 bool softParticles 1 0x800 v1",
        "4 bool softVegetation 1 0x801 v1",
        "4 bool realtimeReflectionProbes 1 0x800 v1",
        "4 bool billboardsFaceCameraPosition 1 0x4800 v1",
        "4 int vSyncCount 4 0x800 v1",
        "4 float lodBias 4 0x800 v1",
        "4 int maximumLODLevel 4 0x800 v1",
        "4 int particleRaycastBudget 4 0x4800 v1",
        "1 int m_StrippedMaximumLODLevel 4 0x0 v1",
    };
    EXPECT_EQ(expectedEnd, std::vector<std::string>(lines.end() - expectedEnd.size(), lines.end()));
}
}  // namespace
