// Variant choice by score, the variant cache (growth, shrinking, every key
// usable), failed variants and stripping.
#include <gtest/gtest.h>

#include "Runtime/Shaders/Shadrix/Program.h"
#include "Runtime/Shaders/Shadrix/VariantCache.h"
#include "Tests/Runtime/Shaders/Shadrix/ShaderModelTestSupport.h"
#include "Tests/Runtime/Shaders/Shadrix/ShaderTestDevice.h"

namespace
{
// The global word count as a test sets it, restored after.
class ProgramTest : public ShaderDeviceTest
{
protected:
    void SetUp() override
    {
        ShaderDeviceTest::SetUp();
        // The count is read after the base set-up and put back before the base tear-down, so a
        // test may overwrite it without changing what later tests compare.
        m_WordCount = GetDefaultPassContext().keywordWordCount;
    }
    void TearDown() override
    {
        GetDefaultPassContext().keywordWordCount = m_WordCount;
        ShaderDeviceTest::TearDown();
    }

    // Each pair is source text first, keywords second. Variants are added in list order, so the
    // index FindBestVariant returns is the position in the list. The test ends the program's life
    // with Release.
    Shadrix::Program* Make(std::initializer_list<std::pair<const char*, const char*>> variants)
    {
        auto* program =
            LabelNewObject<Shadrix::Program>(kMemShaderId, static_cast<int>(variants.size()), kShaderStageVertex);
        for (const auto& [source, keywords] : variants)
            program->AddSubProgram(NewVariant(source, keywords));
        return program;
    }

private:
    int m_WordCount = 1;
};

// Fills the words directly, without going through keyword names, so a test can set bits in the
// second word or use every bit of the first.
ShaderKeywordSet Keys(uint64_t word0, uint64_t word1 = 0)
{
    ShaderKeywordSet set;
    set.words[0] = word0;
    set.words[1] = word1;
    return set;
}
}  // namespace

TEST_F(ProgramTest, TheVariantWithTheBestScoreWinsAndTiesGoToTheFirst)
{
    // A keyword shared with the request adds 1 and one the request lacks costs 16: c shares
    // DIRECTIONAL but brings SHADOWS_SCREEN, so 1 - 16 = -15. FOG_EXP2, which no variant has,
    // costs nothing.
    Shadrix::Program* program =
        Make({{"a", ""}, {"b", "DIRECTIONAL"}, {"c", "DIRECTIONAL SHADOWS_SCREEN"}, {"d", "SPOT"}, {"e", "POINT"}});
    // Scores 0, 1 and -15 for the first three.
    EXPECT_EQ(1, program->FindBestVariant(ShaderKeywordSet::FromString("FOG_EXP2 DIRECTIONAL")));
    EXPECT_EQ(0, program->FindBestVariant(ShaderKeywordSet()));
    // Variants d and e both score 1 here, so the lower index is returned.
    EXPECT_EQ(3, program->FindBestVariant(ShaderKeywordSet::FromString("SPOT POINT")));
    program->MarkUnsupported(ShaderKeywordSet::FromString("SPOT"));
    // Marking the same set twice must not add a second entry to the unsupported list.
    program->MarkUnsupported(ShaderKeywordSet::FromString("SPOT"));
    EXPECT_EQ(1u, program->unsupportedKeywords.size());
    // With SPOT ruled out, the tie partner at index 4 is the best that remains.
    EXPECT_EQ(4, program->FindBestVariant(ShaderKeywordSet::FromString("SPOT POINT")));
    program->Release();
}

TEST_F(ProgramTest, SecondWordKeywordsCountOnlyWhenMoreThan64KeywordsExist)
{
    Shadrix::Program* program = LabelNewObject<Shadrix::Program>(kMemShaderId, 2, kShaderStageVertex);
    Shadrix::SubProgram* plain = NewVariant("plain", "");
    Shadrix::SubProgram* high = NewVariant("high", "");
    // Bit 0 of the second word is the 65th keyword, the first that one 64-bit word can't hold.
    high->keywords = Keys(0, 1);
    program->AddSubProgram(plain);
    program->AddSubProgram(high);
    GetDefaultPassContext().keywordWordCount = 1;
    // With one word compared, both variants look empty and tie at 0, so the first wins. With two
    // words, the second scores 1.
    EXPECT_EQ(0, program->FindBestVariant(Keys(0, 1)));
    GetDefaultPassContext().keywordWordCount = 2;
    EXPECT_EQ(1, program->FindBestVariant(Keys(0, 1)));
    program->Release();
}

TEST_F(ProgramTest, AFailedVariantIsNeverChosenAgain)
{
    Shadrix::Program* program = Make({{"ok plain", ""}, {"fail spot", "SPOT"}});
    const ShaderKeywordSet spot = ShaderKeywordSet::FromString("SPOT");
    ShaderKeywordSet used;
    int status = 0;
    Shadrix::SubProgram* chosen = program->GetSubProgram(nullptr, nullptr, spot, used, status);
    // The failing call hands back the failed variant itself with its keywords and a status, and
    // caches nothing. A cached entry would keep answering the retry with the failed variant.
    EXPECT_EQ(Shadrix::kSubProgramFailed, status);
    EXPECT_EQ(program->subPrograms[1], chosen);
    EXPECT_EQ(spot, used);
    EXPECT_EQ(0u, program->variantCache.GetSize());
    // Retried, the plain variant stands in, and is cached.
    chosen = program->GetSubProgram(nullptr, nullptr, spot, used, status);
    EXPECT_EQ(0, status);
    EXPECT_EQ(program->subPrograms[0], chosen);
    // The keywords reported are those of the chosen variant, here none, and not the SPOT that was
    // asked for.
    EXPECT_EQ(ShaderKeywordSet(), used);
    EXPECT_NE(nullptr, chosen->GetProgram());
    const int created = Device().programsCreated;
    // Emptying the cache forces a fresh choice. The same answer shows that the failure is
    // remembered outside the cache, and the unchanged count shows that the plain variant's program
    // is reused.
    program->variantCache.Clear();
    EXPECT_EQ(program->subPrograms[0], program->GetSubProgram(nullptr, nullptr, spot, used, status));
    EXPECT_EQ(created, Device().programsCreated);
    program->Release();
}

TEST_F(ProgramTest, NothingFittingIsCachedAsNoneAndStrippingRemovesVariants)
{
    Shadrix::Program* program = Make({{"ok spot", "SPOT"}, {"ok point", "POINT"}, {"ok spot2", "SPOT"}});
    DynamicArray<ShaderKeywordSet> strip;
    strip.push_back(ShaderKeywordSet::FromString("SPOT"));
    program->StripKeywordSets(strip);
    ASSERT_EQ(1u, program->subPrograms.size());
    // The keyword list runs parallel to the variants, so stripping must shorten both together.
    EXPECT_EQ(ShaderKeywordSet::FromString("POINT"), program->subProgramKeywords[0]);
    program->MarkUnsupported(ShaderKeywordSet::FromString("POINT"));
    ShaderKeywordSet used;
    int status = 0;
    EXPECT_EQ(nullptr, program->GetSubProgram(nullptr, nullptr, ShaderKeywordSet(), used, status));
    // Starts as a real pointer, so the null seen afterwards can only have been written by Find.
    Shadrix::SubProgram* cached = program->subPrograms[0];
    // A hit with a null value means "no variant fits" and differs from a miss, which returns
    // false.
    EXPECT_TRUE(program->variantCache.Find(ShaderKeywordSet(), cached));
    EXPECT_EQ(nullptr, cached);
    program->Release();
}

TEST(VariantCache, GrowsAtThe17thEntryAndShrinksBelowAFifth)
{
    Shadrix::VariantCache cache;
    EXPECT_EQ(32u, cache.GetBucketCount());
    for (uint64_t i = 0; i < 16; ++i)
        cache.Insert(Keys(i), nullptr);
    EXPECT_EQ(32u, cache.GetBucketCount());
    // Sixteen entries fill half of the 32 buckets; one more passes the half and doubles the table.
    cache.Insert(Keys(16), nullptr);
    EXPECT_EQ(64u, cache.GetBucketCount());
    for (uint64_t i = 0; i < 4; ++i)
        EXPECT_TRUE(cache.Erase(Keys(i)));
    EXPECT_EQ(64u, cache.GetBucketCount());
    // Of 17 entries, 13 are left after four erasures, and 13 * 5 = 65 still exceeds 64. The fifth
    // leaves 12, and 12 * 5 = 60 falls below it, so the table halves.
    EXPECT_TRUE(cache.Erase(Keys(4)));
    EXPECT_EQ(12u, cache.GetSize());
    EXPECT_EQ(32u, cache.GetBucketCount());
    // Both resizes move entries to new buckets, so every surviving key is looked up again.
    for (uint64_t i = 5; i <= 16; ++i)
    {
        Shadrix::SubProgram* value = nullptr;
        EXPECT_TRUE(cache.Find(Keys(i), value)) << i;
    }
    EXPECT_FALSE(cache.Erase(Keys(0)));
}

TEST(VariantCache, EveryKeySetIsAKeyTheAllOnesWordIncluded)
{
    Shadrix::VariantCache cache;
    // An arbitrary address that is only compared, never dereferenced.
    auto* marker = reinterpret_cast<Shadrix::SubProgram*>(uintptr_t(0x40));
    const ShaderKeywordSet allOnes = Keys(~uint64_t(0));
    Shadrix::SubProgram* value = nullptr;
    EXPECT_FALSE(cache.Find(allOnes, value));
    cache.Insert(allOnes, marker);
    // Keys that share its bucket chain still insert and find.
    const ShaderKeywordSet sameBucket = Keys(~uint64_t(0), 1);
    // The two keys differ only in the second word yet hash alike, so a lookup has to compare whole
    // keys to tell them apart.
    EXPECT_EQ(Shadrix::VariantCache::Hash(allOnes), Shadrix::VariantCache::Hash(sameBucket));
    cache.Insert(sameBucket, nullptr);
    for (uint64_t i = 0; i < 10; ++i)
        cache.Insert(Keys(i), marker);
    ASSERT_TRUE(cache.Find(allOnes, value));
    EXPECT_EQ(marker, value);
    ASSERT_TRUE(cache.Find(sameBucket, value));
    EXPECT_EQ(nullptr, value);
    // Two special keys and ten small ones stay under the 17 that trigger growth, so the chain is
    // tested without a rehash.
    EXPECT_EQ(12u, cache.GetSize());
}
