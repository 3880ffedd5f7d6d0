// TextGenerator's line breaking, alignment and records.
#include "Runtime/TextRendering/TextGenerator.h"

#include <algorithm>
#include <cmath>

#include "Runtime/TextRendering/FontFace.h"

namespace
{
// Lays text out in a box and leaves the result in the generator's vertex, character and line
// lists. Populate decodes UTF-8 to code points, breaks them into lines at a given or searched
// size, then walks the kept lines downwards with y growing upwards. Metrics come from the face at
// its own pixel size and are scaled to the wanted size. Line ranges index code points, while the
// records count UTF-16 units. Populate resets first, so a refused call leaves empty, invalid
// results.
constexpr char32_t kReplacementCharacter = 0xFFFD;
constexpr char32_t kFirstSupplementaryCodePoint = 0x10000;
constexpr int32_t kAnchorColumns = 3;
constexpr int32_t kLastAnchor = 8;
// Keeps characters that touch an edge from being counted outside by float noise.
constexpr float kBoundsTolerance = 0.001f;

using CodePoints = std::vector<char32_t, stl_allocator<char32_t, kMemFontId>>;

// UTF-8 as the script strings convert: surrogates arrive as three-byte
// forms and are kept as code units of their own.
void DecodeUTF8(const char* text, size_t length, CodePoints& out)
{
    size_t i = 0;
    while (i < length)
    {
        const auto lead = static_cast<uint8_t>(text[i]);
        if (lead < 0x80)
        {
            out.push_back(lead);
            ++i;
            continue;
        }
        size_t extra = 0;
        char32_t codePoint = 0;
        char32_t smallest = 0;
        if ((lead & 0xE0) == 0xC0)
            extra = 1, codePoint = lead & 0x1F, smallest = 0x80;
        else if ((lead & 0xF0) == 0xE0)
            extra = 2, codePoint = lead & 0x0F, smallest = 0x800;
        else if ((lead & 0xF8) == 0xF0)
            extra = 3, codePoint = lead & 0x07, smallest = kFirstSupplementaryCodePoint;
        // The last continuation byte is at i + extra and must lie inside the text. When it does
        // not, or the lead byte is invalid, the loop below reads nothing.
        bool wellFormed = extra > 0 && i + extra < length;
        for (size_t k = 1; wellFormed && k <= extra; ++k)
        {
            const auto next = static_cast<uint8_t>(text[i + k]);
            wellFormed = (next & 0xC0) == 0x80;
            // Each continuation byte adds six bits: C3 A9 starts with 3 and becomes 3 * 64 + 41 =
            // 233, U+00E9.
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        // The smallest value rejects characters written in more bytes than they need, such as C1
        // 81, which decodes to 65. A bad sequence consumes one byte, so decoding resumes at the
        // next; E2 82 cut off at the end gives two replacement characters.
        if (!wellFormed || codePoint < smallest || codePoint > 0x10FFFF)
        {
            out.push_back(kReplacementCharacter);
            ++i;
            continue;
        }
        out.push_back(codePoint);
        i += extra + 1;
    }
}

// Script strings count UTF-16 units; a supplementary character takes two.
int32_t UTF16Units(char32_t codePoint) { return codePoint >= kFirstSupplementaryCodePoint ? 2 : 1; }

bool IsBreakingSpace(char32_t c) { return c == ' ' || c == '\t'; }

// A run of code point indices. Lines follow one another without gaps: one line's end is the next
// one's start.
struct LineRange
{
    size_t start = 0;
    // One past the line's last character (its newline included).
    size_t end = 0;
    float width = 0.0f;
};
using LineRanges = std::vector<LineRange, stl_allocator<LineRange, kMemFontId>>;

// Borrows the face and pairs it with the ratio of the wanted size to the face's pixel size. It
// holds a reference, so it must not outlive the face.
struct SizedFace
{
    FontFace& face;
    float scale;

    // Breaking, width and drawing all take their advances from here, so they agree. A newline and
    // a character without a glyph take no room.
    float Advance(char32_t c) const
    {
        if (c == '\n')
            return 0.0f;
        const Glyph* glyph = face.GetGlyph(c);
        return glyph != nullptr ? glyph->advance * scale : 0.0f;
    }
    float LineHeight(float spacing) const { return face.GetLineHeight() * scale * spacing; }
};

// Visible width: trailing spaces and the newline do not count.
float VisibleWidth(const SizedFace& sized, const CodePoints& text, size_t start, size_t end)
{
    while (end > start && (text[end - 1] == '\n' || IsBreakingSpace(text[end - 1])))
        --end;
    float width = 0.0f;
    for (size_t i = start; i < end; ++i)
        width += sized.Advance(text[i]);
    return width;
}

// Greedy breaking: after the last space that still fits, else before the
// character that does not (a line always keeps at least one character).
void BreakLines(const SizedFace& sized, const CodePoints& text, float wrapWidth, LineRanges& lines)
{
    lines.clear();
    size_t lineStart = 0;
    // SIZE_MAX means that the current line has no space to break at.
    size_t lastSpace = SIZE_MAX;
    float x = 0.0f;
    auto endLine = [&](size_t end) {
        lines.push_back(LineRange{lineStart, end, VisibleWidth(sized, text, lineStart, end)});
        lineStart = end;
        lastSpace = SIZE_MAX;
        x = 0.0f;
    };
    for (size_t i = 0; i < text.size(); ++i)
    {
        const char32_t c = text[i];
        if (c == '\n')
        {
            endLine(i + 1);
            continue;
        }
        const float advance = sized.Advance(c);
        // A wrap width of zero turns wrapping off. Requiring i > lineStart lets a character wider
        // than the box stay on a line of its own instead of producing empty lines.
        if (wrapWidth > 0.0f && x + advance > wrapWidth && i > lineStart)
        {
            if (IsBreakingSpace(c))
            {
                // The space hangs at the end of the line it ends.
                endLine(i + 1);
                continue;
            }
            if (lastSpace != SIZE_MAX)
            {
                endLine(lastSpace + 1);
                // The characters after the break move to the new line and are counted again. With
                // advances of 10 and a wrap width of 45, "aa bbb" overflows at the second b; the
                // line ends after the space and x restarts at 10 for the first b.
                for (size_t k = lineStart; k < i; ++k)
                    x += sized.Advance(text[k]);
            }
            // Tested again because there may have been no space, or the moved part may still be
            // too wide with this character. The line then breaks inside the word.
            if (x + advance > wrapWidth && i > lineStart)
                endLine(i);
        }
        if (IsBreakingSpace(c))
            lastSpace = i;
        x += advance;
    }
    // Runs even with nothing left, so empty text gives one empty line and text ending in a newline
    // gets an empty last line.
    endLine(text.size());
}

// The last line counts with its full height whatever the spacing: 3 lines of height 20 with a step
// of 30 give 2 * 30 + 20 = 80.
float BlockHeight(size_t lineCount, float lineHeight, float lineStep)
{
    return lineCount == 0 ? 0.0f : static_cast<float>(lineCount - 1) * lineStep + lineHeight;
}

// An extent of zero or less sets no limit in that direction. The width test matters even when
// wrapping, since a single character can be wider than the box.
bool Fits(const LineRanges& lines, const TextLayoutSettings& settings, float lineHeight, float lineStep)
{
    const Vector2f extents = settings.generationExtents;
    if (extents.y > 0.0f && BlockHeight(lines.size(), lineHeight, lineStep) > extents.y + kBoundsTolerance)
        return false;
    if (extents.x > 0.0f)
    {
        for (const LineRange& line : lines)
        {
            if (line.width > extents.x + kBoundsTolerance)
                return false;
        }
    }
    return true;
}

UIVertex MakeVertex(float x, float y, float u, float v, ColorRGBA32 color)
{
    UIVertex vertex{};
    vertex.position = Vector3f(x, y, 0.0f);
    vertex.normal = Vector3f(0.0f, 0.0f, -1.0f);
    vertex.color = color;
    vertex.uv0 = Vector2f(u, v);
    vertex.uv1 = Vector2f(0.0f, 0.0f);
    vertex.tangent = Vector4f(1.0f, 0.0f, 0.0f, -1.0f);
    return vertex;
}
}  // namespace

// Corners in the order upper left, upper right, lower right, lower left.
void TextGenerator::PushQuad(float x0, float y0, float x1, float y1, Vector2f uvTopLeft, Vector2f uvBottomRight,
                             ColorRGBA32 color)
{
    m_Vertices.push_back(MakeVertex(x0, y0, uvTopLeft.x, uvTopLeft.y, color));
    m_Vertices.push_back(MakeVertex(x1, y0, uvBottomRight.x, uvTopLeft.y, color));
    m_Vertices.push_back(MakeVertex(x1, y1, uvBottomRight.x, uvBottomRight.y, color));
    m_Vertices.push_back(MakeVertex(x0, y1, uvTopLeft.x, uvBottomRight.y, color));
}

void TextGenerator::Reset()
{
    m_Valid = false;
    m_RectExtents = Rectf();
    m_FontSizeUsed = 0;
    m_Vertices.clear();
    m_Characters.clear();
    m_Lines.clear();
}

bool TextGenerator::Populate(FontFace& face, const char* utf8, size_t length, const TextLayoutSettings& settings)
{
    Reset();
    // The pixel size is the divisor of the scale below, so zero must be refused here.
    if (!face.IsOpen() || face.GetPixelSize() <= 0)
        return false;

    CodePoints text;
    if (utf8 != nullptr)
        DecodeUTF8(utf8, length, text);

    const Vector2f extents = settings.generationExtents;
    const bool wrap = settings.horizontalOverflow == TextWrap::kWrapOrTruncate;
    const bool truncate = settings.verticalOverflow == TextWrap::kWrapOrTruncate;
    // Zero tells BreakLines not to wrap, so text then breaks at newlines alone.
    const float wrapWidth = wrap ? extents.x : 0.0f;
    const float spacing = settings.lineSpacing;

    LineRanges lines;
    // Replaces the shared line list on each call. At size 30 with a face of 20 pixels the scale is
    // 1.5.
    auto layOutAt = [&](int32_t size) {
        SizedFace sized{face, static_cast<float>(size) / static_cast<float>(face.GetPixelSize())};
        BreakLines(sized, text, wrapWidth, lines);
        return sized;
    };

    int32_t size = settings.fontSize > 0 ? settings.fontSize : face.GetPixelSize();
    if (settings.resizeTextForBestFit)
    {
        // The largest size whose text fits the extents, the smallest when none does.
        int32_t low = std::max(settings.resizeTextMinSize, 1);
        int32_t high = std::max(settings.resizeTextMaxSize, low);
        size = low;
        while (low <= high)
        {
            // Binary search, which relies on larger sizes not fitting once a smaller one does not.
            // For 10 to 40 with 24 as the largest fit it tries 25, 17, 21, 23 and 24.
            const int32_t middle = low + (high - low) / 2;
            const SizedFace sized = layOutAt(middle);
            const float lineHeight = sized.LineHeight(1.0f);
            if (Fits(lines, settings, lineHeight, sized.LineHeight(spacing)))
                size = middle, low = middle + 1;
            else
                high = middle - 1;
        }
    }
    // Needed after the search too: its last try may have been a size that did not fit, and the
    // line list would still hold that layout.
    const SizedFace sized = layOutAt(size);
    m_FontSizeUsed = size;

    const float lineHeight = sized.LineHeight(1.0f);
    const float lineStep = sized.LineHeight(spacing);
    const float ascent = face.GetAscent() * sized.scale;
    size_t keptLines = lines.size();
    if (truncate && extents.y > 0.0f)
    {
        // Keeps whole lines from the top. A height of 50 with lines and steps of 20 keeps two, as
        // three need 60; if the first line is too tall, none is kept.
        keptLines = 0;
        while (keptLines < lines.size() &&
               BlockHeight(keptLines + 1, lineHeight, lineStep) <= extents.y + kBoundsTolerance)
            ++keptLines;
    }

    // Coordinates are relative to the pivot: a 200 by 100 box with pivot (0.5, 0.5) has its left
    // edge at -100 and its top at 50.
    const float left = -settings.pivot.x * extents.x;
    const float top = (1.0f - settings.pivot.y) * extents.y;
    // Anchors run row by row from the upper left, and a value out of range falls back to 0. Anchor
    // 7 gives column 1 and row 2, the bottom centre.
    const int32_t anchor = settings.textAnchor >= 0 && settings.textAnchor <= kLastAnchor ? settings.textAnchor : 0;
    const int32_t column = anchor % kAnchorColumns;
    const int32_t row = anchor / kAnchorColumns;
    const float blockHeight = BlockHeight(keptLines, lineHeight, lineStep);
    // Row 0, 1 or 2 moves the block down by none, half or all of the free height. With 100
    // available and a block of 40, row 1 moves it by 30. Columns do the same with each line's
    // width below.
    const float blockTop = top - static_cast<float>(row) * 0.5f * (extents.y - blockHeight);
    const float atlasWidth = static_cast<float>(face.GetAtlas().GetWidth());
    const float atlasHeight = static_cast<float>(face.GetAtlas().GetHeight());
    const bool clipX = !settings.generateOutOfBounds && extents.x > 0.0f;
    const bool clipY = !settings.generateOutOfBounds && extents.y > 0.0f;

    int32_t unitIndex = 0;
    float minX = 0.0f;
    float maxX = 0.0f;
    Vector2f pen(left, blockTop);
    for (size_t l = 0; l < keptLines; ++l)
    {
        const LineRange& line = lines[l];
        const float lineTop = blockTop - static_cast<float>(l) * lineStep;
        const float baseline = lineTop - ascent;
        float x = left + static_cast<float>(column) * 0.5f * (extents.x - line.width);
        minX = l == 0 ? x : std::min(minX, x);
        maxX = l == 0 ? x + line.width : std::max(maxX, x + line.width);
        m_Lines.push_back(UILineInfo{unitIndex, static_cast<int32_t>(std::lround(lineHeight))});
        const bool lineOutside =
            clipY && (lineTop - lineHeight > top + kBoundsTolerance || lineTop < top - extents.y - kBoundsTolerance);
        for (size_t i = line.start; i < line.end; ++i)
        {
            const char32_t c = text[i];
            const float advance = sized.Advance(c);
            // Recorded even when the character is clipped, so indices into the character list stay
            // equal to UTF-16 positions. The vertices skip clipped characters, so quads and
            // records match one to one just where nothing is clipped.
            m_Characters.push_back(UICharInfo{Vector2f(x, lineTop), advance});
            const bool outside =
                lineOutside ||
                (clipX && (x + advance < left - kBoundsTolerance || x > left + extents.x + kBoundsTolerance));
            if (!outside)
            {
                const Glyph* glyph = c == '\n' ? nullptr : face.GetGlyph(c);
                // A newline or a character without a glyph gets an empty rectangle, hence a quad
                // without area, which keeps the quad count in step with the text.
                GlyphAtlasRect r = glyph != nullptr ? glyph->atlasRect : GlyphAtlasRect{};
                const float x0 = glyph != nullptr ? x + static_cast<float>(glyph->bearingX) * sized.scale : x;
                const float y0 =
                    glyph != nullptr ? baseline - static_cast<float>(glyph->bearingY) * sized.scale : baseline;
                const float x1 = x0 + static_cast<float>(r.width) * sized.scale;
                const float y1 = y0 - static_cast<float>(r.height) * sized.scale;
                const float u0 = static_cast<float>(r.x) / atlasWidth;
                const float v0 = static_cast<float>(r.y) / atlasHeight;
                const float u1 = static_cast<float>(r.x + r.width) / atlasWidth;
                const float v1 = static_cast<float>(r.y + r.height) / atlasHeight;
                PushQuad(x0, y0, x1, y1, Vector2f(u0, v0), Vector2f(u1, v1), settings.color);
                // The second half of a surrogate pair: an empty quad after the character.
                if (UTF16Units(c) > 1)
                    PushQuad(x + advance, baseline, x + advance, baseline, Vector2f(0.0f, 0.0f), Vector2f(0.0f, 0.0f),
                             settings.color);
            }
            // The second UTF-16 unit gets its own record of zero width, placed after the
            // character.
            if (UTF16Units(c) > 1)
                m_Characters.push_back(UICharInfo{Vector2f(x + advance, lineTop), 0.0f});
            x += advance;
            unitIndex += UTF16Units(c);
        }
        pen = Vector2f(x, lineTop);
        // Later lines overwrite the pen, so this matters for the last kept line: if it ends in a
        // newline and further lines were cut, the end position goes to the start of the next line.
        if (l + 1 < lines.size() && line.end > line.start && text[line.end - 1] == '\n')
            pen = Vector2f(left, lineTop - lineStep);
    }
    // One more record than there are units gives the position after the last character, which also
    // makes empty text yield one record.
    if (keptLines > 0)
        m_Characters.push_back(UICharInfo{pen, 0.0f});

    // Either the kept lines' own extent or the whole box. The rectangle starts at its lower edge,
    // so the block height is subtracted from the top.
    if (settings.updateBounds)
        m_RectExtents = keptLines > 0 ? Rectf{minX, blockTop - blockHeight, maxX - minX, blockHeight}
                                      : Rectf{left, top, 0.0f, 0.0f};
    else
        m_RectExtents = Rectf{left, top - extents.y, extents.x, extents.y};
    m_Valid = true;
    return true;
}
