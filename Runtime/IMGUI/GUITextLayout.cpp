// Line breaking and cursor placement of GUI text.
#include "Runtime/IMGUI/GUITextLayout.h"

#include <algorithm>

#include "Runtime/TextRendering/FontFace.h"

namespace
{
constexpr char32_t kReplacement = 0xFFFD;

// A missing glyph counts as zero width, in step with PaintGUIText, which does not move the pen for
// one.
float Advance(FontFace& face, char32_t codePoint)
{
    const Glyph* glyph = face.GetGlyph(codePoint);
    return glyph != nullptr ? glyph->advance : 0.0f;
}

// Code points above U+FFFF take a surrogate pair in UTF-16, so U+1F600 counts 2.
int32_t Utf16Length(char32_t codePoint) { return codePoint > 0xFFFF ? 2 : 1; }
}  // namespace

char32_t NextCodePoint(std::string_view text, size_t& position)
{
    const auto byte = [&](size_t at) { return static_cast<unsigned char>(text[at]); };
    // The position must be inside the text; callers check it against the end first.
    const unsigned char lead = byte(position);
    int32_t count = 0;
    char32_t value = 0;
    if (lead < 0x80)
    {
        ++position;
        return lead;
    }
    // The lead byte's high bits give the number of bytes that follow, and its low bits start the
    // value. For E2 82 AC, count is 2 and the value goes 0x2, 0x82, 0x20AC.
    if ((lead & 0xE0) == 0xC0)
        count = 1, value = lead & 0x1F;
    else if ((lead & 0xF0) == 0xE0)
        count = 2, value = lead & 0x0F;
    else if ((lead & 0xF8) == 0xF0)
        count = 3, value = lead & 0x07;
    else
    {
        ++position;
        return kReplacement;
    }
    // The sum is the index of the sequence's last byte: a three-byte lead at 4 needs byte 6, so a
    // text of 6 bytes is too short.
    if (position + static_cast<size_t>(count) >= text.size())
    {
        ++position;
        return kReplacement;
    }
    for (int32_t i = 1; i <= count; ++i)
    {
        const unsigned char next = byte(position + static_cast<size_t>(i));
        if ((next & 0xC0) != 0x80)
        {
            // Only the lead is skipped, so the byte that broke the sequence is decoded afresh: C3
            // 41 reads as U+FFFD, then 'A'.
            ++position;
            return kReplacement;
        }
        value = (value << 6) | (next & 0x3F);
    }
    position += static_cast<size_t>(count) + 1;
    return value;
}

// The layout keeps the face by reference and the text as a view, so both must outlive it.
GUITextLayout::GUITextLayout(FontFace& face, std::string_view text, float wrapWidth)
    : m_Face(face), m_Text(text), m_LineHeight(face.GetLineHeight())
{
    GUITextLine line;
    size_t wordBegin = 0;
    float wordStartWidth = 0.0f;  // the line's width before the current word
    float wordWidth = 0.0f;
    size_t position = 0;
    while (position < text.size())
    {
        const size_t at = position;
        const char32_t codePoint = NextCodePoint(text, position);
        if (codePoint == '\n')
        {
            line.end = at;
            m_Lines.push_back(line);
            // The new line starts after the line feed, which belongs to neither line.
            line = GUITextLine{position, position, 0.0f};
            wordBegin = position;
            wordStartWidth = wordWidth = 0.0f;
            continue;
        }
        const float advance = Advance(face, codePoint);
        if (codePoint == ' ')
        {
            m_WidestWord = std::max(m_WidestWord, wordWidth);
            // Spaces are added without a wrap test, so trailing ones may carry a line past the
            // wrap width.
            line.width += advance;
            wordBegin = position;
            wordStartWidth = line.width;
            wordWidth = 0.0f;
            continue;
        }
        // With wrap width 50 and 10 per character, "aaa bbb" breaks at the second b: the first
        // line is bytes 0 to 4 with width 40, the next starts at byte 4 with the first b's 10. The
        // last condition leaves a word that already starts its line unbroken.
        if (wrapWidth > 0.0f && line.width + advance > wrapWidth && wordBegin > line.begin)
        {
            // The word moves to a new line; the spaces before it stay behind.
            line.end = wordBegin;
            line.width = wordStartWidth;
            m_Lines.push_back(line);
            line = GUITextLine{wordBegin, wordBegin, wordWidth};
            wordStartWidth = 0.0f;
        }
        line.width += advance;
        wordWidth += advance;
    }
    m_WidestWord = std::max(m_WidestWord, wordWidth);
    line.end = text.size();
    // The last line is added even when empty, so there is at least one line, and "ab" followed by
    // a line feed makes two.
    m_Lines.push_back(line);
}

float GUITextLayout::GetWidth() const
{
    float width = 0.0f;
    for (const GUITextLine& line : m_Lines)
        width = std::max(width, line.width);
    return width;
}

float GUITextLayout::GetHeight() const { return m_LineHeight * static_cast<float>(m_Lines.size()); }

void GUITextLayout::GetCursorPosition(int32_t utf16Index, float& x, float& y) const
{
    int32_t units = 0;
    x = 0.0f;
    y = 0.0f;
    for (size_t lineIndex = 0; lineIndex < m_Lines.size(); ++lineIndex)
    {
        const GUITextLine& line = m_Lines[lineIndex];
        y = m_LineHeight * static_cast<float>(lineIndex);
        x = 0.0f;
        size_t position = line.begin;
        while (position < line.end)
        {
            // An index of 0 or less stops here or at the end of an empty first line, giving the
            // top left.
            if (units >= utf16Index)
                return;
            const char32_t codePoint = NextCodePoint(m_Text, position);
            // An index in the middle of a surrogate pair lands after the character, since units
            // jumps from 0 to 2 past 1.
            units += Utf16Length(codePoint);
            x += Advance(m_Face, codePoint);
        }
        // The line feed (or the end) after the line.
        if (units >= utf16Index || lineIndex + 1 == m_Lines.size())
            return;
        ++units;
    }
}
