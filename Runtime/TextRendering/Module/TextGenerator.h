// TextGenerator: the record a script's text generator lays text out into.
// A population runs TextLayout over the text (searching the largest size
// that fits the box with best fit), places the run in the box by the
// anchor and the pivot (y up, in the units of the scale factor) and keeps
// its quads, cursor records and lines until the next population.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "Runtime/Memory/StlAllocator.h"
#include "Runtime/Numerics/ColorRGBA32.h"
#include "Runtime/Numerics/Vector2.h"
#include "Runtime/TextRendering/UIVertex.h"

class Font;

enum class TextWrap : int32_t
{
    // Horizontal: break lines at the width; vertical: drop lines below the height.
    kWrapOrTruncate = 0,
    kOverflow = 1,
};

struct TextLayoutSettings
{
    ColorRGBA32 color{255, 255, 255, 255};
    // 0 lays out at the font's own size.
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
    // Report the text's own size as extents in an overflowing direction.
    bool updateBounds = false;
    // UpperLeft 0 ... LowerRight 8, row by row.
    int32_t textAnchor = 0;
    Vector2f generationExtents{0.0f, 0.0f};
    Vector2f pivot{0.0f, 0.0f};
    bool generateOutOfBounds = false;
};

// The search for the largest size from low to high that fits, starting at
// the requested size (so it may grow the text). The size after low is
// always above it, so low itself is tried only when it is the start; when
// nothing fitted the last run is at the start again.
class BestFitSearch
{
public:
    BestFitSearch(int32_t start, int32_t low, int32_t high);

    int32_t GetSize() const { return m_Tried; }
    // After a run at GetSize() while searching; then GetSize() is the next size.
    void Record(bool fits);
    // The last size to run is GetSize().
    bool IsDone() const { return m_Done; }

private:
    int32_t m_Smallest;
    int32_t m_Low;
    int32_t m_High;
    int32_t m_Tried;
    int32_t m_Best;
    bool m_Done = false;
};

class TextGenerator
{
public:
    // Sizes after scaling never exceed this.
    static constexpr int32_t kMaxFontSize = 1000;

    // Replaces the last result; whether the run finished. The text is UTF-8
    // up to its first zero byte; ill-formed UTF-8 lays out as empty text.
    bool Populate(Font& font, const char* utf8, size_t length, const TextLayoutSettings& settings);
    // A population without a font: not valid, the last records kept.
    void MarkInvalid() { m_Valid = false; }

    bool IsValid() const { return m_Valid; }
    // Width and height of the box the text was placed in.
    Vector2f GetRectExtents() const { return m_RectExtents; }
    int32_t GetVertexCount() const { return m_VertexCount; }
    int32_t GetFontSizeUsedForBestFit() const { return m_FontSizeUsedForBestFit; }
    // The records of the last finished population, kept while not valid.
    std::span<const UIVertex> GetVertices() const { return m_Vertices; }
    std::span<const UICharInfo> GetCharacters() const { return m_Characters; }
    std::span<const UILineInfo> GetLines() const { return m_Lines; }

private:
    template <class T>
    using Records = std::vector<T, stl_allocator<T, kMemFontId>>;

    Records<UIVertex> m_Vertices;
    Records<UICharInfo> m_Characters;
    Records<UILineInfo> m_Lines;
    bool m_Valid = false;
    Vector2f m_RectExtents{0.0f, 0.0f};
    int32_t m_VertexCount = 0;
    int32_t m_FontSizeUsedForBestFit = 0;
};
