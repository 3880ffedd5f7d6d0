// The keyword registry with its fixed indices and limit, keyword sets and
// their text forms.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/GfxDevice/ShaderProperties/ShaderKeywords.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// A fresh registry for the test, and a fresh one again after it.
class FreshKeywordRegistry : public testing::Test
{
protected:
    void SetUp() override
    {
        // Destroy comes first because a registry is in place between tests, as TearDown leaves one
        // behind.
        ShaderKeywordRegistry::Destroy();
        ShaderKeywordRegistry::Create();
        // The word count lives in the default pass context and outlasts the registry, so it has to
        // be saved separately. Otherwise a test that registers more than 64 keywords would leave
        // it raised for later tests.
        m_WordCount = GetDefaultPassContext().keywordWordCount;
    }
    void TearDown() override
    {
        ShaderKeywordRegistry::Destroy();
        ShaderKeywordRegistry::Create();
        // Restored last, after the registry has been rebuilt, so that the saved value is the one
        // that stays.
        GetDefaultPassContext().keywordWordCount = m_WordCount;
    }

private:
    int m_WordCount = 1;
};
}  // namespace

TEST(ShaderKeywordSet, StrayBlanksSplitIntoKeywordsAndBackSorted)
{
    const ShaderKeywordSet set = ShaderKeywordSet::FromString(" FOG_EXP2  SPOT ");
    // FOG_EXP2 has index 22 and SPOT index 0, so both bits fall in the first word, which is
    // 0x400001.
    EXPECT_EQ((uint64_t(1) << kKeywordFogExp2) | (uint64_t(1) << kKeywordSpot), set.words[0]);
    EXPECT_EQ(0u, set.words[1]);
    // The text is ordered by name and not by index: FOG_EXP2 comes first although SPOT has the
    // lower index.
    EXPECT_EQ("FOG_EXP2 SPOT", ShaderKeywordSet::ToString(set));
    EXPECT_EQ(0u, ShaderKeywordSet::FromString("   ").words[0]);
    // Only blanks separate.
    const ShaderKeywordSet tabbed = ShaderKeywordSet::FromString("SPOT\tPOINT");
    // The string with its tab counts as one name, so the bit for SPOT stays clear.
    EXPECT_FALSE(tabbed.IsEnabled(kKeywordSpot));
}

TEST(ShaderKeywordSet, AnIndexWithoutANameIsAnEmptyNameSortedFirst)
{
    ShaderKeywordSet set;
    // Index 100 lies in the second word and must have no name, so this test relies on fewer than
    // 101 keywords being registered when it runs.
    set.Enable(100);
    set.Enable(kKeywordDirectional);
    std::vector<std::string> names;
    ShaderKeywordSet::ToNames(set, names);
    ASSERT_EQ(2u, names.size());
    EXPECT_EQ("", names[0]);
    EXPECT_EQ("DIRECTIONAL", names[1]);
    // ToString leaves no stray blank for the nameless index, although ToNames lists it as an empty
    // string.
    EXPECT_EQ("DIRECTIONAL", ShaderKeywordSet::ToString(set));
    EXPECT_EQ("", ShaderKeywordSet::ToString(ShaderKeywordSet()));
}

TEST_F(FreshKeywordRegistry, BuiltinsHoldTheirIndicesAndNewNamesFollow)
{
    const struct
    {
        const char* name;
        int index;
    } builtins[] = {
        {"SPOT", 0}, {"SHADOWS_DEPTH", 6}, {"SHADOWS_CUBE", 8}, {"FOG_EXP2", 22}, {"LOD_FADE_CROSSFADE", 30}};
    for (const auto& builtin : builtins)
        EXPECT_EQ(builtin.index, ShaderKeywordRegistry::GetOrCreate(builtin.name)) << builtin.name;
    // The built-ins take indices 0 to 30, so the first new name gets 31. Asking again returns the
    // same index and does not register the name twice.
    EXPECT_EQ(31, ShaderKeywordRegistry::GetOrCreate("FIRST_OWN"));
    EXPECT_EQ(31, ShaderKeywordRegistry::GetOrCreate("FIRST_OWN"));
    EXPECT_STREQ("FIRST_OWN", ShaderKeywordRegistry::GetName(31));
    // An index not yet given out yields an empty string and not null, so the result can be used as
    // text directly.
    EXPECT_STREQ("", ShaderKeywordRegistry::GetName(32));
}

TEST_F(FreshKeywordRegistry, TheWordCountGrowsAt64AndThe129thKeywordSharesTheLastIndex)
{
    // SetUp saves the count but does not reset it, so the test sets its own starting point.
    GetDefaultPassContext().keywordWordCount = 1;
    for (int index = kBuiltinKeywordCount; index < 64; ++index)
        EXPECT_EQ(index, ShaderKeywordRegistry::GetOrCreate(("K" + std::to_string(index)).c_str()));
    EXPECT_EQ(1, GetDefaultPassContext().keywordWordCount);
    // A word holds 64 bits, so indices 0 to 63 fit in one word and index 64 is the first to need a
    // second.
    EXPECT_EQ(64, ShaderKeywordRegistry::GetOrCreate("K64"));
    EXPECT_EQ(2, GetDefaultPassContext().keywordWordCount);
    for (int index = 65; index < ShaderKeywordSet::kMaxKeywords; ++index)
        ShaderKeywordRegistry::GetOrCreate(("K" + std::to_string(index)).c_str());
    ASSERT_EQ(ShaderKeywordSet::kMaxKeywords, ShaderKeywordRegistry::GetCount());

    LogCapture log;
    EXPECT_EQ(127, ShaderKeywordRegistry::GetOrCreate("ONE_TOO_MANY"));
    // The refused name gets 127 again, the index that K127 already holds. The message is still
    // counted once after both calls.
    EXPECT_EQ(127, ShaderKeywordRegistry::GetOrCreate("ONE_TOO_MANY"));
    ASSERT_EQ(1u, log.Count("Maximum number (128) of shader keywords exceeded, keyword ONE_TOO_MANY will be "
                            "ignored.\nYou will have to delete some shaders or make them use less keywords.\n"
                            "Keywords used in project now:"));
    // Every registered name follows, in byte order.
    const std::vector<std::string> messages = log.Messages();
    EXPECT_NE(std::string::npos, messages[0].find(": DIRECTIONAL DIRECTIONAL_COOKIE"));
    // Byte order compares digit by digit, so K127 sorts before K31, and K31 is the next name after
    // it.
    EXPECT_NE(std::string::npos, messages[0].find(" K127 K31 "));
    // The refused name was not added, so the count stays at 128.
    EXPECT_EQ(ShaderKeywordSet::kMaxKeywords, ShaderKeywordRegistry::GetCount());
}
