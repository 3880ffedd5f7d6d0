// TextGenerator: the engine's text layout over one FreeType face. A
// string is laid out left to right in lines, broken at the extents' width
// when wrapping, cut at their height when truncating, aligned by the
// anchor inside the extents placed by the pivot (y up), and turned into
// one quad per character, a cursor record per character (plus one after
// the last) and a record per line. The face is used at its one size; other
// sizes scale its metrics.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "Runtime/Memory/StlAllocator.h"
#include "Runtime/Numerics/Rect.h"
#include "Runtime/TextRendering/UIVertex.h"

class FontFace;

enum class TextWrap : int32_t
{
    // Horizontal: break lines at the width; vertical: drop lines below the height.
    kWrapOrTruncate = 0,
    kOverflow = 1,
};

struct TextLayoutSettings
{
    ColorRGBA32 color{255, 255, 255, 255};
    // 0 lays out at the face's own size.
    int32_t fontSize = 0;
    float scaleFactor = 1.0f;
    float lineSpacing = 1.0f;
    int32_t fontStyle = 0;
    bool richText = false;
    bool resizeTextForBestFit = false;
    int32_t resizeTextMinSize = 0;
    int32_t resizeTextMaxSize = 0;
    TextWrap verticalOverflow = TextWrap::kWrapOrTruncate;
    TextWrap horizontalOverflow = TextWrap::kWrapOrTruncate;
    bool updateBounds = false;
    // UpperLeft 0 ... LowerRight 8, row by row.
    int32_t textAnchor = 0;
    Vector2f generationExtents{0.0f, 0.0f};
    Vector2f pivot{0.0f, 0.0f};
    bool generateOutOfBounds = false;
};

class TextGenerator
{
public:
    // Replaces the last result. False (and an empty result) when the face is
    // not open; the text is UTF-8, unpaired surrogates in three-byte form
    // allowed, and a malformed byte lays out as U+FFFD.
    bool Populate(FontFace& face, const char* utf8, size_t length, const TextLayoutSettings& settings);

    // Back to an empty result that is not valid.
    void Reset();

    bool IsValid() const { return m_Valid; }
    // The text's own bounds with updateBounds set, else the extents' rectangle.
    const Rectf& GetRectExtents() const { return m_RectExtents; }
    int32_t GetFontSizeUsedForBestFit() const { return m_FontSizeUsed; }
    // Empty while the last result is not valid.
    std::span<const UIVertex> GetVertices() const { return m_Vertices; }
    std::span<const UICharInfo> GetCharacters() const { return m_Characters; }
    std::span<const UILineInfo> GetLines() const { return m_Lines; }

private:
    template <class T>
    using Records = std::vector<T, stl_allocator<T, kMemFontId>>;

    void PushQuad(float x0, float y0, float x1, float y1, Vector2f uvTopLeft, Vector2f uvBottomRight,
                  ColorRGBA32 color);

    bool m_Valid = false;
    Rectf m_RectExtents;
    int32_t m_FontSizeUsed = 0;
    Records<UIVertex> m_Vertices;
    Records<UICharInfo> m_Characters;
    Records<UILineInfo> m_Lines;
};
