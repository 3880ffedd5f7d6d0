// The font's text layout: measuring, the longest fitting tail and wrapping,
// all over the text's UTF-16 units with inline codes and symbols. Wrapping
// keeps a combining mark with the character before it, so a Thai vowel or
// tone mark never opens a line on its own.
#include <algorithm>
#include <string>

#include "Managed/Toolkit/Core/ToolkitText.h"
#include "Managed/Toolkit/Tools/WispTools.h"
#include "Managed/Toolkit/Widgets/UIFont.h"

namespace toolkit
{
namespace
{
bool IsHexDigit(char16_t c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); }

// "[-]" or "[rrggbb]" at i, as wrapping recognises them: its length, or 0.
int32_t CodeLengthAt(const char16_t* chars, int32_t length, int32_t i)
{
    // The caller has already found the "[" at i. Each bound is tested before the read it guards,
    // so a code cut off by the end of the text is not recognised.
    if (i + 2 < length && chars[i + 1] == u'-' && chars[i + 2] == u']')
        return 3;
    if (i + 7 < length && chars[i + 7] == u']')
    {
        for (int32_t k = i + 1; k < i + 7; ++k)
        {
            // Six characters in brackets that are not all hex digits are ordinary text and take up
            // width when wrapping.
            if (!IsHexDigit(chars[k]))
                return 0;
        }
        return 8;
    }
    return 0;
}

// Where the cluster holding position i starts: back over combining marks to
// the character they sit on, but not before floor.
int32_t ClusterStart(const char16_t* chars, int32_t i, int32_t floor)
{
    // With marks at 4 and 5 on a character at 3, position 5 gives 3. If floor itself holds a mark,
    // floor is returned, so the result never reaches back into text already copied.
    while (i > floor && UIFont::IsCombiningMark(chars[i]))
        --i;
    return i;
}

void Append(std::u16string& builder, const char16_t* chars, int32_t from, int32_t to)
{
    if (to > from)
        builder.append(chars + from, static_cast<size_t>(to - from));
}
}  // namespace

bool UIFont::IsCombiningMark(char16_t c)
{
    // The Thai vowels and signs written above or below a consonant, and the tone marks. Marks of
    // other scripts are not covered and wrap as ordinary characters.
    return c == u'\u0E31' || (c >= u'\u0E34' && c <= u'\u0E3A') || (c >= u'\u0E47' && c <= u'\u0E4E');
}

// Walks the text by the same pen rules as Print, so the measured width matches what is drawn. The
// result is in font sizes: with a charSize of 20, no extra spacing, two lines and a widest line of
// 50 pixels it is (2.5, 2.0).
Vector2 UIFont::CalculatePrintedSize(const Ref<String>& text, bool encoding, SymbolStyle symbolStyle)
{
    if (!text || text->GetLength() == 0 || !CanPrint())
        return Vector2::zero();
    // Codes draw nothing, so they are taken out before measuring rather than skipped in the loop.
    const Ref<String> measured = encoding ? WispTools::StripSymbols(text) : text;
    BMFont& font = *bmFont();
    const int32_t length = measured->GetLength();
    const char16_t* chars = measured->GetChars();
    const bool symbols = encoding && symbolStyle != SymbolStyle::None && font.hasSymbols();
    const int32_t spacingX = horizontalSpacing();
    const int64_t lineHeight = static_cast<int64_t>(font.charSize()) + verticalSpacing();
    int64_t x = 0, y = 0, maxX = 0;
    int32_t previous = 0;
    for (int32_t i = 0; i < length; ++i)
    {
        const char16_t c = chars[i];
        if (c == u'\n')
        {
            maxX = std::max(x, maxX);
            x = 0;
            y += lineHeight;
            previous = 0;
            continue;
        }
        if (c < u' ')
        {
            previous = 0;
            continue;
        }
        if (BMSymbol* symbol = symbols ? font.MatchSymbol(chars, i, length) : nullptr)
        {
            x += spacingX + symbol->width;
            i += symbol->length() - 1;
            previous = 0;
            continue;
        }
        const BMGlyph* glyph = font.GetGlyph(c);
        if (glyph == nullptr)
            continue;
        x += spacingX + glyph->advance + (previous != 0 ? glyph->GetKerning(previous) : 0);
        previous = c;
    }
    // The last line has no line feed, so its width is compared and its height added here. A text
    // ending in a line feed therefore counts one empty line more.
    const float scale = 1.0f / static_cast<float>(font.charSize());
    return Vector2(static_cast<float>(std::max(x, maxX)) * scale, static_cast<float>(y + lineHeight) * scale);
}

Ref<String> UIFont::GetEndOfLineThatFits(const Ref<String>& text, float lineWidth, bool encoding,
                                         SymbolStyle symbolStyle)
{
    MOXEL_ASSERT(text);
    // lineWidth is in font sizes and becomes font pixels here. A limit of zero or less returns the
    // whole text.
    const int32_t limit = Mathf::RoundToInt(static_cast<float>(size()) * lineWidth);
    if (limit <= 0)
        return text;
    BMFont& font = *bmFont();
    const int32_t length = text->GetLength();
    const char16_t* chars = text->GetChars();
    const bool symbols = encoding && symbolStyle != SymbolStyle::None && font.hasSymbols();
    const int32_t spacingX = horizontalSpacing();
    int64_t remaining = limit;
    const BMGlyph* right = nullptr;
    int32_t i = length;
    while (i > 0 && remaining > 0)
    {
        const char16_t c = chars[--i];
        if (const BMSymbol* symbol = symbols ? font.MatchSymbol(chars, i, length) : nullptr)
        {
            remaining -= spacingX + symbol->width;
            continue;
        }
        const BMGlyph* glyph = font.GetGlyph(c);
        if (glyph == nullptr)
        {
            right = nullptr;
            continue;
        }
        // The walk runs right to left, so the pair's kerning is held by the glyph visited before,
        // which stands to the right of c.
        remaining -= spacingX + glyph->advance + (right != nullptr ? right->GetKerning(c) : 0);
        right = glyph;
    }
    // Below zero, the character at i was the one that did not fit, so it is left out; exactly zero
    // keeps it. With a limit of 30, "abcd" at 10 pixels each gives "bcd", at 12 pixels each "cd".
    if (remaining < 0)
        ++i;
    // A tail opening on a mark would draw it over nothing: start after it.
    while (i < length && IsCombiningMark(chars[i]))
        ++i;
    return i == 0 ? text : String::CreateUtf16(chars + i, length - i);
}

// Turns a trailing space into the break, so the space adds no width to the finished line. A
// builder holding a single space keeps it and gets the line feed after it.
void UIFont::EndLine(std::u16string& builder)
{
    if (builder.size() > 1 && builder.back() == u' ')
        builder.back() = u'\n';
    else
        builder.push_back(u'\n');
}

// The builder holds text already settled; the characters from start up to offset are the pending
// word, measured but not yet copied. remaining is the room left on the line in font pixels, and
// lineIsEmpty tells whether a finished word stands on it.
Ref<String> UIFont::WrapText(const Ref<String>& text, float maxWidth, int32_t maxLineCount, bool encoding,
                             SymbolStyle symbolStyle)
{
    MOXEL_ASSERT(text);
    const int32_t lineWidth = Mathf::RoundToInt(static_cast<float>(size()) * maxWidth);
    if (lineWidth < 1)
        return text;
    const int32_t length = text->GetLength();
    if (length == 0)
        return String::Create("");
    BMFont& font = *bmFont();
    const char16_t* chars = text->GetChars();
    const bool symbols = encoding && symbolStyle != SymbolStyle::None && font.hasSymbols();
    const int32_t spacingX = horizontalSpacing();
    // Reaching this line ends the text rather than opening another.
    auto isLastLine = [maxLineCount](int32_t lineCount) { return maxLineCount == 1 || lineCount == maxLineCount; };

    std::u16string builder;
    builder.reserve(static_cast<size_t>(length) + 16);
    int64_t remaining = lineWidth;
    int32_t previous = 0;
    int32_t start = 0;
    int32_t offset = 0;
    bool lineIsEmpty = true;
    int32_t lineCount = 1;
    for (; offset < length; ++offset)
    {
        const char16_t c = chars[offset];
        if (c == u'\n')
        {
            // On the last allowed line a feed ends the text. The final Append copies the pending
            // word without the feed.
            if (isLastLine(lineCount))
                break;
            Append(builder, chars, start, offset + 1);
            start = offset + 1;
            previous = 0;
            ++lineCount;
            lineIsEmpty = true;
            remaining = lineWidth;
            continue;
        }
        // A space settles the word before it, and from then on an overflow can move the next word
        // down whole. The space itself is still measured below.
        if (c == u' ' && previous != u' ' && offset > start)
        {
            Append(builder, chars, start, offset + 1);
            start = offset + 1;
            lineIsEmpty = false;
            previous = c;
        }
        if (encoding && c == u'[')
        {
            // A code costs no width but stays in the pending range, so it travels with its word.
            if (const int32_t code = CodeLengthAt(chars, length, offset); code > 0)
            {
                offset += code - 1;
                continue;
            }
        }
        BMSymbol* symbol = symbols ? font.MatchSymbol(chars, offset, length) : nullptr;
        int64_t cost = 0;
        if (symbol != nullptr)
            cost = spacingX + symbol->width;
        else if (const BMGlyph* glyph = font.GetGlyph(c); glyph != nullptr)
            cost = spacingX + glyph->advance + (previous != 0 ? glyph->GetKerning(previous) : 0);
        else
            continue;
        remaining -= cost;
        if (remaining >= 0)
        {
            if (symbol != nullptr)
            {
                offset += symbol->length() - 1;
                previous = 0;
            }
            else
                previous = c;
            continue;
        }
        // The line overflows at c.
        if (!lineIsEmpty && !isLastLine(lineCount))
        {
            // Word wrap: the word moves down whole and is measured again there.
            while (start < length && chars[start] == u' ')
                ++start;
            // The loop's step brings offset back to start. With a line of 50 and 10 pixels a
            // character, "abc defg" overflows at "e"; the builder becomes "abc" with a line feed,
            // and measuring resumes at "d".
            offset = start - 1;
            ++lineCount;
            EndLine(builder);
            previous = 0;
            lineIsEmpty = true;
            remaining = lineWidth;
            continue;
        }
        if (symbol == nullptr && IsCombiningMark(c))
        {
            // The mark goes where the character it sits on goes.
            const int32_t cluster = ClusterStart(chars, offset, start);
            // Cutting before the whole cluster avoids ending the text on a character stripped of
            // its mark.
            if (isLastLine(lineCount))
            {
                Append(builder, chars, start, cluster);
                return ToScriptString(builder);
            }
            // Moving the cluster down again would gain nothing and never end. remaining stays
            // below zero, so the next character that is no mark and has a width breaks the line.
            if (cluster == start)
            {
                // That character opens this line: the mark stays on it.
                previous = c;
                continue;
            }
            Append(builder, chars, start, cluster);
            EndLine(builder);
            ++lineCount;
            lineIsEmpty = true;
            previous = 0;
            start = cluster;
            // The character and its marks are measured afresh on the new line. As cluster lies
            // beyond start here, each such step settles some text.
            offset = cluster - 1;
            remaining = lineWidth;
            continue;
        }
        // A single word wider than the line is split right before c.
        Append(builder, chars, start, offset);
        if (isLastLine(lineCount))
            return ToScriptString(builder);
        EndLine(builder);
        ++lineCount;
        lineIsEmpty = true;
        previous = 0;
        // A space that overflows is swallowed by the break instead of opening the next line.
        if (c == u' ')
        {
            start = offset + 1;
            remaining = lineWidth;
        }
        else
        {
            start = offset;
            // The loop goes on past c, so its cost is charged to the new line here. With a line of
            // 50 and 10 pixels a character, "abcdefg" breaks before "f" and leaves 40.
            remaining = lineWidth - cost;
        }
        if (symbol != nullptr)
            offset += symbol->length() - 1;
    }
    // Copies the pending word, whether the text ran out or the line limit stopped the loop.
    Append(builder, chars, start, offset);
    return ToScriptString(builder);
}
}  // namespace toolkit
