// Fonts built from content text: a dynamic font's data copied from the
// installed family it names, with the face's name and metrics, the refusals
// of a family that is not installed and of a family given where no dynamic
// font takes it, and kerning written in the order the engine's lookup
// searches, refused where two pairs are one key to it.
#include <gtest/gtest.h>

#include <string>

#include "Runtime/TextRendering/Module/Font.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Tools/DataBuilder/FilledTextures.h"
#include "Tools/DataBuilder/FontContent.h"

namespace
{
std::string Part(const std::string& objects) { return "file: sharedassets0.assets\nobjects:\n" + objects; }

// `fields` goes in after the fontFile mapping and has to bring its own leading comma.
std::string DynamicFont(const std::string& family, const std::string& fields = std::string())
{
    return "  - {id: 1, class: Font, m_Name: Sign, m_ConvertCase: -2, m_FontSize: 16, fontFile: {family: \"" + family +
           "\"}" + fields + "}\n";
}

std::string Kerning(const std::string& pairs)
{
    return "  - {id: 1, class: Font, m_Name: Kerned, m_KerningValues: [" + pairs + "]}\n";
}

// Code points are written in decimal, so 0x41 and 0x56 appear as 65 and 86, the form the refusal
// message uses too.
std::string Pair(int first, int second, float value)
{
    return "{first: {first: " + std::to_string(first) + ", second: " + std::to_string(second) +
           "}, second: " + std::to_string(value) + "}";
}

TEST(FontContent, ADynamicFontCopiesTheInstalledFamilysFile)
{
    FilledTextures built(Part(DynamicFont("DejaVu Sans")), ".");
    ASSERT_TRUE(built.filled);
    const Font* font = built.Texture<Font>(1);
    ASSERT_NE(nullptr, font);
    ASSERT_FALSE(font->GetFontNames().empty());
    // The test needs this family installed on the machine that runs it.
    EXPECT_EQ("DejaVu Sans", std::string(font->GetFontNames()[0].c_str()));
    // DejaVu Sans: 2048 units per em, ascender 1901, height 2384, at 16 pixels.
    EXPECT_FLOAT_EQ(1901.0f * 16.0f / 2048.0f, font->GetAscent());
    EXPECT_FLOAT_EQ(2384.0f * 16.0f / 2048.0f, font->GetLineSpacing());
}

TEST(FontContent, FamiliesThatCannotBeCopiedAreRefusedAtTheirPlace)
{
    struct Case
    {
        const char* what;
        std::string objects;
        const char* message;
    };
    // Position 3:94 is the opening quote of the family's value, so changing the text DynamicFont
    // writes before it moves the column. The static font differs from the dynamic ones by leaving
    // out m_ConvertCase: -2.
    const Case cases[] = {
        {"a family that is not installed", DynamicFont("Pellmora Nonexistent"),
         "part.yaml:3:94: no installed font has the family 'Pellmora Nonexistent'"},
        {"no family", "  - {id: 1, class: Font, m_Name: Sign, m_ConvertCase: -2, fontFile: {}}\n",
         "'fontFile' names no family"},
        {"a static font", "  - {id: 1, class: Font, m_Name: Sign, fontFile: {family: \"DejaVu Sans\"}}\n",
         "'fontFile' belongs to a dynamic font"},
        {"the data beside its family", DynamicFont("DejaVu Sans", ", m_FontData: [1, 2]"),
         "'m_FontData' comes from the font's family file and cannot be given beside it"},
        {"another class", "  - {id: 1, class: Texture2D, m_Name: Sign, fontFile: {family: \"DejaVu Sans\"}}\n",
         "only a Font takes 'fontFile'"},
    };
    for (const Case& c : cases)
    {
        LogCapture log;
        FilledTextures built(Part(c.objects), ".");
        EXPECT_FALSE(built.filled) << c.what;
        EXPECT_EQ(1u, log.Count(c.message)) << c.what << "\n" << log.Text();
    }
}

TEST(FontContent, KerningIsWrittenInTheLookupsOrder)
{
    // Given out of order on purpose. As a signed byte 0xE9 is -23, so it sorts before 0x41 (65)
    // and 0x54 (84).
    FilledTextures built(
        Part(Kerning(Pair(0x54, 0x6F, -2.0f) + ", " + Pair(0x41, 0x56, -1.0f) + ", " + Pair(0xE9, 0x41, -3.0f))), ".");
    ASSERT_TRUE(built.filled);
    const Font* font = built.Texture<Font>(1);
    ASSERT_NE(nullptr, font);
    const auto& entries = font->GetKerningValues().entries;
    ASSERT_EQ(3u, entries.size());
    EXPECT_EQ((FontKerningValues::Key{0xE9, 0x41}), entries[0].first) << "a low byte of 128 or more is negative";
    EXPECT_EQ((FontKerningValues::Key{0x41, 0x56}), entries[1].first);
    EXPECT_EQ((FontKerningValues::Key{0x54, 0x6F}), entries[2].first);
    for (const auto& [key, value] : entries)
    {
        // The order matters only for the search, so each stored pair must also be found by it.
        const float* found = font->GetKerningValues().Find(key.first, key.second);
        ASSERT_NE(nullptr, found);
        EXPECT_FLOAT_EQ(value, *found);
    }
}

TEST(FontContent, KerningPairsTheLookupCannotTellApartAreRefused)
{
    LogCapture log;
    // 0x141 and 0x41 share the low byte 0x41 and the second character is the same, so both pairs
    // make one key.
    FilledTextures built(Part(Kerning(Pair(0x41, 0x56, -1.0f) + ", " + Pair(0x141, 0x56, -2.0f))), ".");
    EXPECT_FALSE(built.filled);
    EXPECT_EQ(1u, log.Count("font 'Kerned' kerns (65, 86) and (321, 86), which its lookup cannot tell apart"))
        << log.Text();
}
}  // namespace
