// Preferences as scripts see them: values read back only as the kind they
// were written, defaults for missing keys, "@" in keys, deletion, and the
// store on disk after Save.
#include <gtest/gtest.h>

#include "BindingTestFixture.h"
#include "Managed/Engine/PlayerPrefs.h"
#include "Platform/Host/PlayerPrefs.h"
#include "Platform/Host/PlayerPrefsFormat.h"
#include "Tests/Platform/Host/TemporaryPrefsStore.h"
#include "Tests/Support/ScriptStrings.h"

using ScriptPrefs = MoxelEngine::PlayerPrefs;
using namespace ostrac::literals;

namespace
{
class PlayerPrefsScripts : public BindingTest
{
protected:
    // Held as a member so it lasts through the whole test body; the save test below takes its path
    // from here.
    TemporaryPrefsStore m_Store;
};

}  // namespace

TEST_F(PlayerPrefsScripts, ValuesReadBackOnlyAsTheKindTheyWereWritten)
{
    ScriptPrefs::SetInt("LevelEXP"_str, 5);
    // The stored 5 is not converted to 5.0: asking for the wrong kind gives the caller's default.
    EXPECT_EQ(1.5f, ScriptPrefs::GetFloat("LevelEXP"_str, 1.5f));
    EXPECT_EQ(5, ScriptPrefs::GetInt("LevelEXP"_str));
    EXPECT_TRUE(ScriptPrefs::HasKey("LevelEXP"_str));
    EXPECT_EQ("dflt", Utf8Text(ScriptPrefs::GetString("LevelEXP"_str, "dflt"_str)));
    ScriptPrefs::DeleteKey("LevelEXP"_str);
    // The default differs from the deleted 5, so a value left behind would show.
    EXPECT_EQ(7, ScriptPrefs::GetInt("LevelEXP"_str, 7));
    EXPECT_FALSE(ScriptPrefs::HasKey("LevelEXP"_str));

    ScriptPrefs::SetFloat("Sound"_str, 2.5f);
    // A truncating read would give 2 here, not the default 0.
    EXPECT_EQ(0, ScriptPrefs::GetInt("Sound"_str, 0));
    EXPECT_EQ(2.5f, ScriptPrefs::GetFloat("Sound"_str));

    ScriptPrefs::SetString("Language"_str, "caf\xC3\xA9"_str);
    EXPECT_EQ("caf\xC3\xA9", Utf8Text(ScriptPrefs::GetString("Language"_str)));
    // A key holds one value of one kind, so the integer replaces the string.
    ScriptPrefs::SetInt("Language"_str, 3);
    EXPECT_EQ("", Utf8Text(ScriptPrefs::GetString("Language"_str)));
}

TEST_F(PlayerPrefsScripts, AMissingStringGivesTheEmptyStringOrTheDefaultAsGiven)
{
    const ostrac::Ref<ostrac::String> empty = ScriptPrefs::GetString("StoryID"_str);
    ASSERT_NE(nullptr, empty.Get());
    EXPECT_EQ("", Utf8Text(empty));
    // A null default comes back as null and is not turned into a string.
    EXPECT_EQ(nullptr, ScriptPrefs::GetString("StoryID"_str, nullptr).Get());
    // A value of another kind counts as missing too: the key now exists, yet the null default is
    // returned.
    ScriptPrefs::SetInt("StoryID"_str, 1);
    EXPECT_EQ(nullptr, ScriptPrefs::GetString("StoryID"_str, nullptr).Get());
    ScriptPrefs::SetString("StoryID"_str, ""_str);
    EXPECT_EQ("", Utf8Text(ScriptPrefs::GetString("StoryID"_str, nullptr)));
}

TEST_F(PlayerPrefsScripts, AKeyWithAtSignsIsTheKeyWithUnderscores)
{
    // Both spellings reach one entry, even a key that mixes them: "player@1@score" and
    // "player@1_score" both end as "player_1_score".
    ScriptPrefs::SetInt("player@1@score"_str, 42);
    EXPECT_EQ(42, ScriptPrefs::GetInt("player_1_score"_str));
    EXPECT_TRUE(ScriptPrefs::HasKey("player@1_score"_str));
}

TEST_F(PlayerPrefsScripts, SaveWritesTheStoreThatTheNextLaunchReads)
{
    ScriptPrefs::SetInt("LaunchCount"_str, 3);
    ScriptPrefs::Save();
    ::PlayerPrefs::SetStorePath(m_Store.Path());
    EXPECT_EQ(3, ScriptPrefs::GetInt("LaunchCount"_str));
}

TEST_F(PlayerPrefsScripts, AValueTheStoreCouldNeverSaveIsRefusedAndTheOldValueKept)
{
    ScriptPrefs::SetString("Notes"_str, "short"_str);
    // The value alone is as long as the largest store file, which leaves no room for its key.
    const std::string tooLarge(kMaxPlayerPrefsFileSize, 'x');
    const RaisedException refused{"MoxelEngine.PlayerPrefsException", "Could not store preference value"};
    EXPECT_EQ(refused, RaisedBy([&] { ScriptPrefs::SetString("Notes"_str, ostrac::String::Create(tooLarge.c_str())); }));
    EXPECT_EQ("short", Utf8Text(ScriptPrefs::GetString("Notes"_str)));
    // The key's length counts as well: a small integer under an oversized key is refused in the
    // same way.
    EXPECT_EQ(refused, RaisedBy([&] { ScriptPrefs::SetInt(ostrac::String::Create(tooLarge.c_str()), 1); }));
    // Skipping two characters leaves a value of the limit minus 2; with the one-letter key that
    // makes the limit minus 1, which is accepted.
    EXPECT_EQ(kNothingRaised,
              RaisedBy([&] { ScriptPrefs::SetString("N"_str, ostrac::String::Create(tooLarge.c_str() + 2)); }));
}
