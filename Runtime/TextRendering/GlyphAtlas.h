// GlyphAtlas: one 8-bit coverage texture that glyph bitmaps are packed into
// row by row as they are first used. The pixels live here; whoever draws
// uploads them again when the version changed.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Memory/StlAllocator.h"

struct GlyphAtlasRect
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

class GlyphAtlas
{
public:
    static constexpr int32_t kSize = 512;
    static constexpr int32_t kPadding = 1;

    GlyphAtlas();

    // Copies a coverage bitmap (rows of `pitch` bytes) into a free place;
    // false when the atlas is full (the glyph then draws as nothing).
    bool Add(const uint8_t* bitmap, int32_t width, int32_t height, int32_t pitch, GlyphAtlasRect& placed);

    // Empties the atlas; the version still grows, so drawers upload again.
    void Clear();

    const uint8_t* GetPixels() const { return m_Pixels.data(); }
    int32_t GetWidth() const { return kSize; }
    int32_t GetHeight() const { return kSize; }
    // Grows with every added glyph.
    uint32_t GetVersion() const { return m_Version; }

private:
    std::vector<uint8_t, stl_allocator<uint8_t, kMemTextureId>> m_Pixels;
    int32_t m_PenX = kPadding;
    int32_t m_PenY = kPadding;
    int32_t m_RowHeight = 0;
    uint32_t m_Version = 0;
};
