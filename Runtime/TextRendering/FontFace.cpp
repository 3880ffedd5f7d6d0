// FontFace over FreeType.
#include "Runtime/TextRendering/FontFace.h"

#include <cstdio>
#include <map>
#include <memory>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/TextRendering/FreeTypeLibrary.h"

namespace
{
constexpr char kBuiltinFontPath[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

FT_Face Face(void* face) { return static_cast<FT_Face>(face); }
}  // namespace

FontFace::~FontFace() { Close(); }

// A face belongs to the font system generation it was opened in. Once the generation changes, the
// pointer may be non-null yet dangling, so it must not be used.
bool FontFace::IsOpen() const { return m_Face != nullptr && m_Generation == GetFontSystemGeneration(); }

void FontFace::Close()
{
    // A face from an older generation went with its library; calling FT_Done_Face on it would
    // touch freed memory, so the pointer is just dropped.
    if (IsOpen())
        FT_Done_Face(Face(m_Face));
    m_Face = nullptr;
}

bool FontFace::OpenFile(const char* path, int32_t pixelSize)
{
    FILE* file = std::fopen(path, "rb");
    if (file == nullptr)
    {
        LogError(FormatString("Unable to open font file '%s'.", path).c_str());
        return false;
    }
    std::vector<uint8_t> bytes;
    uint8_t buffer[4096];
    size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof(buffer), file)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + read);
    std::fclose(file);
    return OpenMemory(bytes.data(), bytes.size(), pixelSize);
}

bool FontFace::OpenMemory(const uint8_t* bytes, size_t size, int32_t pixelSize)
{
    // Must precede the assignment to m_Bytes: FreeType reads from that buffer without copying it
    // for as long as the face is open.
    Close();
    m_Glyphs.clear();
    m_Bytes.assign(bytes, bytes + size);
    FT_Library library = GetFreeTypeLibrary();
    if (library == nullptr)
        return false;
    FT_Face face = nullptr;
    if (m_Bytes.empty() ||
        FT_New_Memory_Face(library, m_Bytes.data(), static_cast<FT_Long>(m_Bytes.size()), 0, &face) != 0)
    {
        LogError("The font data is not a font that can be read.");
        Close();
        return false;
    }
    m_Face = face;
    m_Generation = GetFontSystemGeneration();
    return OpenFace(pixelSize);
}

bool FontFace::OpenFace(int32_t pixelSize)
{
    FT_Face face = Face(m_Face);
    if (pixelSize <= 0 || FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0)
    {
        LogError(FormatString("The font cannot be used at %d pixels.", static_cast<int>(pixelSize)).c_str());
        Close();
        return false;
    }
    m_PixelSize = pixelSize;
    // FreeType's metrics are in 26.6 fixed point, 64 units to the pixel: 1216 becomes 19 pixels.
    m_LineHeight = static_cast<float>(face->size->metrics.height) / 64.0f;
    m_Ascent = static_cast<float>(face->size->metrics.ascender) / 64.0f;
    return true;
}

// Renders a glyph on first use and caches it, even when loading fails, so a bad glyph is not tried
// again. The returned pointer does not outlive ClearGlyphs or OpenMemory, which empty the cache.
const Glyph* FontFace::GetGlyph(char32_t codePoint)
{
    if (!IsOpen())
        return nullptr;
    auto found = m_Glyphs.find(codePoint);
    if (found != m_Glyphs.end())
        return &found->second;
    FT_Face face = Face(m_Face);
    Glyph glyph;
    // Index 0 is the font's missing-character glyph, which is then rendered like any other.
    const FT_UInt index = FT_Get_Char_Index(face, codePoint);
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER) == 0)
    {
        const FT_GlyphSlot slot = face->glyph;
        glyph.advance = static_cast<float>(slot->advance.x) / 64.0f;
        glyph.bearingX = slot->bitmap_left;
        // FreeType counts bitmap_top upwards from the baseline; here y grows downwards, so a top
        // of 12 becomes -12.
        glyph.bearingY = -slot->bitmap_top;
        const FT_Bitmap& bitmap = slot->bitmap;
        // A space has no bitmap: it takes no atlas room but keeps its advance.
        if (bitmap.width > 0 && bitmap.rows > 0 && bitmap.pixel_mode == FT_PIXEL_MODE_GRAY &&
            !m_Atlas.Add(bitmap.buffer, static_cast<int32_t>(bitmap.width), static_cast<int32_t>(bitmap.rows),
                         bitmap.pitch, glyph.atlasRect))
            m_AtlasOverflowed = true;
    }
    return &m_Glyphs.emplace(codePoint, glyph).first->second;
}

bool FontFace::HasCharacter(char32_t codePoint) const
{
    return IsOpen() && FT_Get_Char_Index(Face(m_Face), codePoint) != 0;
}

void FontFace::ClearGlyphs()
{
    // Cached glyphs hold rectangles in the atlas, so both are emptied together.
    m_Glyphs.clear();
    m_Atlas.Clear();
    m_AtlasOverflowed = false;
}

FontFace& GetBuiltinFontFace(int32_t pixelSize)
{
    static std::map<int32_t, std::unique_ptr<FontFace>> s_Faces;
    // Faces of an older font system went with its library.
    static int s_Generation = GetFontSystemGeneration();
    if (s_Generation != GetFontSystemGeneration())
    {
        // The destructors run Close, which skips FT_Done_Face for these outdated faces.
        s_Faces.clear();
        s_Generation = GetFontSystemGeneration();
    }
    // Zero and negative sizes share the default size's face.
    const int32_t size = pixelSize > 0 ? pixelSize : kBuiltinFontPixelSize;
    std::unique_ptr<FontFace>& face = s_Faces[size];
    if (face == nullptr)
    {
        face = std::make_unique<FontFace>();
        // If this fails, the closed face stays in the map, and its GetGlyph returns null.
        face->OpenFile(kBuiltinFontPath, size);
    }
    return *face;
}
