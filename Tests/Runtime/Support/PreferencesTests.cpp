// The engine's preferences over a temporary PlayerPrefs store: truth values
// as "yes" and "no", and the rules of the engine's own keys.
#include <gtest/gtest.h>

#include <string>

#include "Platform/Host/PlayerPrefs.h"
#include "Runtime/Support/Preferences.h"
#include "Tests/Platform/Host/TemporaryPrefsStore.h"

class PreferencesTest : public testing::Test
{
protected:
    // gtest builds a new fixture object for each test, so every test starts with a store object of
    // its own.
    TemporaryPrefsStore m_Store;
};

TEST_F(PreferencesTest, BoolsAreExactlyYesOrNo)
{
    struct Case
    {
        const char* stored;
        // A stored text that is neither "yes" nor "no" leaves the decision to the default, so each
        // row needs both expectations: "YES" gives false here and true with the other default.
        bool expectedWithDefaultFalse;
        bool expectedWithDefaultTrue;
    };
    const Case cases[] = {
        {"yes", true, true}, {"no", false, false}, {"YES", false, true},
        {"No", false, true}, {"", false, true},    {"yes ", false, true},
    };
    for (const Case& c : cases)
    {
        PlayerPrefs::SetString("flag", c.stored);
        EXPECT_EQ(c.expectedWithDefaultFalse, GetPrefBool("flag", false)) << c.stored;
        EXPECT_EQ(c.expectedWithDefaultTrue, GetPrefBool("flag", true)) << c.stored;
    }
    EXPECT_TRUE(GetPrefBool("absent", true));
    // A number is no text, whatever its value.
    PlayerPrefs::SetInt("flag", 1);
    // The default has to be false here: with true, the result could not be told from reading the 1
    // as a truth value.
    EXPECT_FALSE(GetPrefBool("flag", false));
}

TEST_F(PreferencesTest, BoolsAreStoredAsYesAndNo)
{
    SetPrefBool("on", true);
    SetPrefBool("off", false);
    EXPECT_EQ("yes", PlayerPrefs::GetString("on", ""));
    EXPECT_EQ("no", PlayerPrefs::GetString("off", ""));
    EXPECT_TRUE(GetPrefBool(kStatsDonePrefKey, true));
}

TEST_F(PreferencesTest, TheStoredQualityLevelIsClampedToTheLevels)
{
    constexpr int32_t kLevels = 6;
    constexpr int32_t kCurrent = 3;
    EXPECT_EQ(kCurrent, GetPreferredQualityLevel(kCurrent, kLevels));
    struct Case
    {
        int32_t stored;
        int32_t expected;
    };
    // Valid levels run from 0 to kLevels - 1, so 6 becomes 5 and -1 becomes 0. An integer out of
    // range is clamped and does not fall back to kCurrent.
    const Case cases[] = {{-1, 0}, {INT32_MIN, 0}, {0, 0}, {2, 2}, {5, 5}, {6, 5}, {INT32_MAX, 5}};
    for (const Case& c : cases)
    {
        PlayerPrefs::SetInt(kGraphicsQualityPrefKey, c.stored);
        EXPECT_EQ(c.expected, GetPreferredQualityLevel(kCurrent, kLevels)) << c.stored;
    }
    // Stored as another type, it is no level.
    PlayerPrefs::SetFloat(kGraphicsQualityPrefKey, 1.0f);
    // 1.0f would convert to a valid level, so getting 3 back shows that the stored type decides
    // and not the value.
    EXPECT_EQ(kCurrent, GetPreferredQualityLevel(kCurrent, kLevels));
    // The key's text is pinned because levels already saved under it would no longer be found if
    // it changed.
    EXPECT_EQ("MoxelGraphicsQuality", std::string(kGraphicsQualityPrefKey));
}

TEST_F(PreferencesTest, TheVirtualRealityKeysHaveTheirDefaults)
{
    // The defaults have to be read before the writes below, which put other values under the same
    // keys.
    EXPECT_EQ("oculus", GetVRModePref());
    EXPECT_EQ(1, GetStereo3DPref());
    // The keys are spelled out here, so a getter that reads another key would still return its
    // default and fail.
    PlayerPrefs::SetString("vrmode", "cardboard");
    PlayerPrefs::SetInt("Screenmanager Stereo 3D", 0);
    EXPECT_EQ("cardboard", GetVRModePref());
    EXPECT_EQ(0, GetStereo3DPref());
}
