// GlyphAtlas's shelf packing.
#include "Runtime/TextRendering/GlyphAtlas.h"

#include <algorithm>
#include <cstring>

// Packs bitmaps left to right along a shelf and opens the next shelf below the tallest bitmap of
// the current one. Single places are not given back; Clear empties the whole square.
GlyphAtlas::GlyphAtlas() : m_Pixels(static_cast<size_t>(kSize) * kSize, 0) {}

bool GlyphAtlas::Add(const uint8_t* bitmap, int32_t width, int32_t height, int32_t pitch, GlyphAtlasRect& placed)
{
    if (width + 2 * kPadding > kSize || height + 2 * kPadding > kSize)
        return false;
    // With the pen at 495, a width of 20 needs 495 + 20 + 1 = 516 of 512 pixels, so it starts a
    // new shelf.
    if (m_PenX + width + kPadding > kSize)
    {
        m_PenX = kPadding;
        m_PenY += m_RowHeight + kPadding;
        m_RowHeight = 0;
    }
    if (m_PenY + height + kPadding > kSize)
        return false;
    for (int32_t row = 0; row < height; ++row)
    {
        std::memcpy(&m_Pixels[static_cast<size_t>(m_PenY + row) * kSize + static_cast<size_t>(m_PenX)],
                    bitmap + static_cast<ptrdiff_t>(row) * pitch, static_cast<size_t>(width));
    }
    placed = GlyphAtlasRect{m_PenX, m_PenY, width, height};
    m_PenX += width + kPadding;
    if (height > m_RowHeight)
        m_RowHeight = height;
    ++m_Version;
    return true;
}

void GlyphAtlas::Clear()
{
    std::fill(m_Pixels.begin(), m_Pixels.end(), uint8_t{0});
    m_PenX = kPadding;
    m_PenY = kPadding;
    m_RowHeight = 0;
    ++m_Version;
}
