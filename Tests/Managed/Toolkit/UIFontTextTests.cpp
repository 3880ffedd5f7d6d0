// The font's text layout on the hand-made test font: measuring with codes,
// missing glyphs and kerning, the longest fitting tail, and wrapping at
// spaces, inside long words, under a line limit and in Thai, where a
// combining mark never opens a line or a tail.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TextFixture.h"

using MoxelEngine::Vector2;
using toolkit::UIFont;

namespace
{
constexpr UIFont::SymbolStyle kNoSymbols = UIFont::SymbolStyle::None;

class UIFontTextTest : public TextTest
{
protected:
    std::string Wrap(const char* text, float width, int32_t lines, bool encoding = false)
    {
        return Text(m_Font->WrapText(S(text), width, lines, encoding, kNoSymbols));
    }
    std::string Tail(const char* text, float width)
    {
        return Text(m_Font->GetEndOfLineThatFits(S(text), width, false, kNoSymbols));
    }

    // One consonant with an upper vowel and a tone mark over it.
    const std::string m_Cluster = std::string(kKoKai) + kSaraI + kMaiEk;
};

std::vector<std::string> LinesOf(const std::string& text)
{
    std::vector<std::string> lines(1);
    for (const char c : text)
    {
        if (c == '\n')
            lines.emplace_back();
        else
            lines.back() += c;
    }
    return lines;
}

TEST_F(UIFontTextTest, MeasuresInUnitsOfTheFontSize)
{
    const struct
    {
        const char* text;
        bool encoding;
        Vector2 size;
    } kCases[] = {
        {"ab", false, {1.0f, 1.0f}},
        {"ab\na", false, {1.0f, 2.0f}},
        {"", false, {0.0f, 0.0f}},
        // Trailing spaces count.
        {"ab  ", false, {2.0f, 1.0f}},
        // A missing character adds nothing and leaves A and V kerned.
        {"A\xE2\x98\x83V", false, {(2.0f * kAdvance + kKerningAV) / kSize, 1.0f}},
        {"[ff0000]ab[-]", true, {1.0f, 1.0f}},
        {"[ff0000]ab[-]", false, {13.0f * kAdvance / kSize, 1.0f}},
        // Measuring strips every bracketed group of six, hexadecimal or not.
        {"[hello!]", true, {0.0f, 1.0f}},
        {"a\\nb", true, {0.5f, 2.0f}},
    };
    for (const auto& c : kCases)
    {
        const Vector2 size = m_Font->CalculatePrintedSize(S(c.text), c.encoding, kNoSymbols);
        EXPECT_FLOAT_EQ(c.size.x, size.x) << c.text;
        EXPECT_FLOAT_EQ(c.size.y, size.y) << c.text;
    }
}

TEST_F(UIFontTextTest, AFontThatCannotPrintMeasuresNothing)
{
    const Vector2 expected(0.0f, 0.0f);
    m_Font->bmFont()->set_texWidth(0);
    EXPECT_EQ(expected, m_Font->CalculatePrintedSize(S("ab"), false, kNoSymbols));
    m_Font->bmFont()->set_texWidth(kTexWidth);
    m_Font->bmFont()->set_charSize(0);
    EXPECT_EQ(expected, m_Font->CalculatePrintedSize(S("ab"), false, kNoSymbols));
    m_Font->bmFont()->Clear();
    m_Font->bmFont()->set_charSize(kSize);
    EXPECT_EQ(expected, m_Font->CalculatePrintedSize(S("ab"), false, kNoSymbols));
}

TEST_F(UIFontTextTest, WrapsAtSpacesInsideWordsAndUnderALineLimit)
{
    const struct
    {
        const char* what;
        const char* text;
        float width;
        int32_t lines;
        const char* wrapped;
    } kCases[] = {
        {"three words, the first two fit", "one two three", 3.5f, 0, "one two\nthree"},
        {"a word twice the line", "abcdefghij", 2.5f, 0, "abcde\nfghij"},
        {"the same word on one line", "abcdefghij", 2.5f, 1, "abcde"},
        {"the second of two lines cut mid-word", "one two threefour", 3.5f, 2, "one two\nthreefo"},
        {"a width that rounds to no pixels", "one two three", 0.02f, 0, "one two three"},
        {"line breaks kept", "ab\ncd", 5.0f, 0, "ab\ncd"},
        {"a line limit stops at a line break", "ab\ncd\nef", 5.0f, 2, "ab\ncd"},
        {"spaces after a word go with the break", "ab   cd", 2.5f, 0, "ab\ncd"},
        {"a missing character costs nothing", "A\xE2\x98\x83V A", 0.9f, 0, "A\xE2\x98\x83V\nA"},
        {"empty", "", 1.0f, 0, ""},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(c.wrapped, Wrap(c.text, c.width, c.lines)) << c.what;
}

TEST_F(UIFontTextTest, WrappingSkipsColourCodesButMeasuresOtherBrackets)
{
    EXPECT_EQ("[ff0000]abcd[-]e", Wrap("[ff0000]abcd[-]e", 2.5f, 0, true));
    EXPECT_EQ("[hel\nlo!]", Wrap("[hello!]", 2.0f, 0, true));
    EXPECT_EQ("[ff0\n000]\na", Wrap("[ff0000]a", 2.0f, 0, false));
}

TEST_F(UIFontTextTest, ThaiMarksStayWithTheirConsonant)
{
    // With spacing the marks cost pixels, so a line can run out on a mark.
    m_Font->set_horizontalSpacing(2);
    std::string text;
    for (int i = 0; i < 4; ++i)
        text += m_Cluster;
    const std::vector<std::string> lines = LinesOf(Wrap(text.c_str(), 1.5f, 0));
    std::string joined;
    for (const std::string& line : lines)
    {
        EXPECT_EQ(m_Cluster, line) << "each line holds one whole cluster";
        joined += line;
    }
    EXPECT_EQ(text, joined);
    // The last allowed line ends before the cluster that does not fit.
    EXPECT_EQ(m_Cluster, Wrap(text.c_str(), 1.5f, 1));
}

TEST_F(UIFontTextTest, AThaiSentenceNeverOpensALineWithAMark)
{
    m_Font->set_horizontalSpacing(1);
    // Consonants, marks and spacing vowels without spaces, as Thai is written.
    const std::string word = std::string(kKoKai) + kSaraAa + m_Cluster + kKoKai + kMaiEk + kSaraAa;
    const std::string sentence = word + word + " " + word + word + word;
    for (const float width : {1.0f, 1.3f, 1.7f, 2.2f, 3.1f})
    {
        const std::string wrapped = Wrap(sentence.c_str(), width, 0);
        for (const std::string& line : LinesOf(wrapped))
        {
            ASSERT_FALSE(line.empty()) << width;
            EXPECT_FALSE(UIFont::IsCombiningMark(S(line.c_str())->GetChars()[0])) << width << ": " << line;
        }
    }
}

TEST_F(UIFontTextTest, TheTailThatFitsEndsTheText)
{
    const struct
    {
        const char* text;
        float width;
        const char* tail;
    } kCases[] = {
        {"ab", 2.0f, "ab"}, {"abcdefgh", 2.0f, "efgh"}, {"abcdefgh", 1.9f, "fgh"}, {"abcdefgh", 0.0f, "abcdefgh"},
        {"AV", 0.9f, "AV"},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(c.tail, Tail(c.text, c.width)) << c.text << " " << c.width;
    // Five pixels hold the mark but not its consonant: the mark is left out.
    const std::string thai = std::string("ab") + kKoKai + kSaraI;
    EXPECT_EQ(std::string(kKoKai) + kSaraI, Tail(thai.c_str(), 0.5f));
    EXPECT_EQ("", Tail(thai.c_str(), 0.25f));
}

TEST_F(UIFontTextTest, EndLineTurnsATrailingSpaceIntoTheBreak)
{
    const struct
    {
        std::u16string before, after;
    } kCases[] = {{u"ab ", u"ab\n"}, {u"ab", u"ab\n"}, {u" ", u" \n"}, {u"", u"\n"}};
    for (const auto& c : kCases)
    {
        std::u16string builder = c.before;
        UIFont::EndLine(builder);
        EXPECT_EQ(c.after, builder);
    }
}
}  // namespace
