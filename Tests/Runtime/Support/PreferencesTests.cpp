// Engine preferences over a temporary PlayerPrefs store.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "Platform/Host/PlayerPrefs.h"
#include "Runtime/Core/ConsoleOutput.h"
#include "Runtime/Support/Preferences.h"
#include "Tests/Platform/Host/TemporaryPrefsStore.h"
#include "Tests/Support/LogCapture.h"

class PreferencesTest : public testing::Test
{
protected:
    TemporaryPrefsStore m_Store;
};

TEST_F(PreferencesTest, BoolsAreExactlyYesOrNo)
{
    struct Case
    {
        const char* stored;
        bool expectedWithDefaultFalse;
        bool expectedWithDefaultTrue;
    };
    const Case cases[] = {
        {"yes", true, true}, {"no", false, false}, {"YES", false, true},
        {"No", false, true}, {"", false, true},    {"yes ", false, true},
    };
    for (const Case& c : cases)
    {
        SetPreferenceString("flag", c.stored);
        EXPECT_EQ(c.expectedWithDefaultFalse, GetPreferenceBool("flag", false)) << c.stored;
        EXPECT_EQ(c.expectedWithDefaultTrue, GetPreferenceBool("flag", true)) << c.stored;
    }
    EXPECT_TRUE(GetPreferenceBool("absent", true));
}

TEST_F(PreferencesTest, BoolsAreStoredAsYesAndNo)
{
    SetPreferenceBool("on", true);
    SetPreferenceBool("off", false);
    EXPECT_EQ("yes", GetPreferenceString("on"));
    EXPECT_EQ("no", GetPreferenceString("off"));
    EXPECT_EQ("", GetPreferenceString("absent"));
}

TEST_F(PreferencesTest, StoreProblemsAreLogged)
{
    SetPreferenceString("key", "value");
    std::ofstream(m_Store.Path(), std::ios::binary) << "not a preferences file";
    PlayerPrefs::SetStorePath(m_Store.Path());  // read the file again
    LogCapture capture;
    EXPECT_EQ("", GetPreferenceString("key"));
    ASSERT_EQ(1u, capture.Writes().size());
    EXPECT_EQ(kConsoleError, capture.Writes()[0].level);
    EXPECT_NE(std::string::npos, capture.Writes()[0].text.find("malformed"));

    // Where the bad file went is said when a new one replaces it.
    SetPreferenceString("key", "new");
    ASSERT_EQ(2u, capture.Writes().size());
    EXPECT_EQ(kConsoleError, capture.Writes()[1].level);
    EXPECT_NE(std::string::npos, capture.Writes()[1].text.find("kept as '" + m_Store.Path() + ".malformed'"));
}
