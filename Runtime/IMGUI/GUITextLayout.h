// GUITextLayout: a UTF-8 text broken into lines with one face's metrics,
// for the styles' measuring, cursor placement and drawing alike. Lines
// break at line feeds and, with a wrap width, before the word that would
// cross it (a word longer than the width gets a line of its own).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

class FontFace;

struct GUITextLine
{
    size_t begin = 0;  // byte offsets into the text
    size_t end = 0;
    float width = 0.0f;
};

class GUITextLayout
{
public:
    // wrapWidth 0 or less: lines break at line feeds only.
    GUITextLayout(FontFace& face, std::string_view text, float wrapWidth);

    const std::vector<GUITextLine>& GetLines() const { return m_Lines; }
    float GetWidth() const;
    float GetHeight() const;
    float GetLineHeight() const { return m_LineHeight; }
    // The widest single word: the least width wrapping can reach.
    float GetWidestWord() const { return m_WidestWord; }
    // The pen position before the character at a UTF-16 index (clamped to
    // the text), relative to the text's top left.
    void GetCursorPosition(int32_t utf16Index, float& x, float& y) const;

private:
    FontFace& m_Face;
    std::string_view m_Text;
    std::vector<GUITextLine> m_Lines;
    float m_LineHeight = 0.0f;
    float m_WidestWord = 0.0f;
};

// Decodes one UTF-8 sequence at `position` and moves past it; malformed
// bytes read as U+FFFD one byte at a time.
char32_t NextCodePoint(std::string_view text, size_t& position);
