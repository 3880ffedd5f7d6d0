// FontFace: one font opened with FreeType at one pixel size: its line
// metrics and, per character, the glyph's metrics and its place in the
// face's glyph atlas (rasterised on first use). Measuring and drawing read
// the same metrics, so measured text is drawn at the size it was measured.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "Runtime/Memory/StlAllocator.h"
#include "Runtime/TextRendering/GlyphAtlas.h"

struct Glyph
{
    float advance = 0.0f;
    // From the pen position on the baseline to the bitmap's top left, y down.
    int32_t bearingX = 0;
    int32_t bearingY = 0;
    GlyphAtlasRect atlasRect;
};

class FontFace
{
public:
    FontFace() = default;
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;
    ~FontFace();

    // False (logged) when the file or bytes are no font FreeType reads. The
    // bytes are copied.
    bool OpenFile(const char* path, int32_t pixelSize);
    bool OpenMemory(const uint8_t* bytes, size_t size, int32_t pixelSize);
    // False also once the font system was cleaned up under the face.
    bool IsOpen() const;

    int32_t GetPixelSize() const { return m_PixelSize; }
    // Baseline to baseline, and baseline to the top of the tallest glyph.
    float GetLineHeight() const { return m_LineHeight; }
    float GetAscent() const { return m_Ascent; }
    // The glyph of a code point; a character the font lacks gives its
    // missing-glyph box. Null only when the face is not open.
    const Glyph* GetGlyph(char32_t codePoint);
    const GlyphAtlas& GetAtlas() const { return m_Atlas; }

    // Whether the font itself has a glyph for the code point (its
    // missing-glyph box does not count); false when not open.
    bool HasCharacter(char32_t codePoint) const;
    // Set once a glyph found the atlas full (it then draws as nothing);
    // cleared by ClearGlyphs and ResetAtlasOverflow.
    bool HasAtlasOverflowed() const { return m_AtlasOverflowed; }
    void ResetAtlasOverflow() { m_AtlasOverflowed = false; }
    // Forgets every glyph and empties the atlas, so glyphs are rasterised
    // again as they are next used.
    void ClearGlyphs();

private:
    bool OpenFace(int32_t pixelSize);
    void Close();

    void* m_Face = nullptr;
    int m_Generation = 0;
    std::vector<uint8_t, stl_allocator<uint8_t, kMemDefaultId>> m_Bytes;
    int32_t m_PixelSize = 0;
    float m_LineHeight = 0.0f;
    float m_Ascent = 0.0f;
    std::unordered_map<char32_t, Glyph> m_Glyphs;
    GlyphAtlas m_Atlas;
    bool m_AtlasOverflowed = false;
};

inline constexpr int32_t kBuiltinFontPixelSize = 14;
// The engine's built-in GUI font (DejaVu Sans) at a pixel size (0 or less
// for the default size), opened on first use of that size and again after
// the font system restarted; not open when the font file is missing (logged).
FontFace& GetBuiltinFontFace(int32_t pixelSize = 0);
