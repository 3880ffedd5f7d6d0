// Font's faces from its data, its metrics and the rasterisation of one glyph.
#include <algorithm>
#include <cmath>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "Runtime/Core/LogMessage.h"
#include "Runtime/TextRendering/FreeTypeLibrary.h"
#include "Runtime/TextRendering/Module/Font.h"

namespace
{
// Turns a font's data into open faces, line metrics and single glyph bitmaps. LoadFontData opens
// the data into the face cache, puts its family at the front of the font's names and then derives
// ascent and line spacing. RenderGlyph searches those names for a face with the character, turns
// to the built-in font when none has it, and rasterises the glyph. The ascent has to be known by
// then, since glyph rectangles are placed relative to it.
constexpr char kUnreadableFamilyName[] = "Unreadeable font name.";
constexpr FT_Fixed kFixedOne = 0x10000;
// In 16.16 fixed point this is 1.25, a quarter wider; the slant below is 0.25, a shift of one
// pixel for every four pixels of height.
constexpr FT_Fixed kSyntheticBoldWidth = 0x14000;
constexpr FT_Fixed kSyntheticItalicSlant = 0x4000;
constexpr FT_UInt kGlyphDpi = 72;
constexpr float kFixed26Dot6 = 64.0f;

Font::BuiltinFontLoader g_BuiltinFontLoader = nullptr;

// FreeType reads the caller's bytes for as long as the face is open and keeps no copy, so the
// vector must not change or go away before then.
FT_Face OpenMemoryFace(const std::vector<char, stl_allocator<char, kMemFontId>>& bytes)
{
    FT_Library library = GetFreeTypeLibrary();
    FT_Face face = nullptr;
    if (library == nullptr || FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(bytes.data()),
                                                 static_cast<FT_Long>(bytes.size()), 0, &face) != 0)
        return nullptr;
    return face;
}

// The load flags of a rendering mode; unknown modes load unhinted.
FT_Int32 LoadFlagsOf(int32_t renderingMode)
{
    switch (renderingMode)
    {
        case 0:
        case 3:
            return FT_LOAD_NO_HINTING;
        case 1:
            return FT_LOAD_DEFAULT;
        case 2:
            return FT_LOAD_TARGET_MONO;
        default:
            LogError("Unknown font rendering mode.");
            return FT_LOAD_NO_HINTING;
    }
}
}  // namespace

void Font::SetBuiltinFontLoader(BuiltinFontLoader loader) { g_BuiltinFontLoader = loader; }

Font* Font::GetBuiltinFont() { return g_BuiltinFontLoader != nullptr ? g_BuiltinFontLoader() : nullptr; }

void Font::CloseFaces() { m_FaceCache.Clear(); }

void Font::LoadFontData()
{
    if (!m_FontData.empty() && m_FaceCache.Empty())
    {
        FT_Face face = OpenMemoryFace(m_FontData);
        if (face == nullptr)
            LogError("Failed to load font from memory", 0, GetInstanceID());
        else
        {
            const FaceName family(face->family_name != nullptr ? face->family_name : kUnreadableFamilyName);
            // FindFaceForCharacter takes the names in order, so the data's own family has to come
            // first for its face to win over installed ones.
            if (m_FontNames.empty() || m_FontNames.front() != family)
                m_FontNames.insert(m_FontNames.begin(), family);
            const int32_t style = StyleOfFace(*face);
            m_FaceCache.Store(FaceKey{family, style}, face);
            // The font also serves requests for the plain style.
            if (style != 0)
            {
                // A second face is opened rather than the first stored twice, because the cache
                // closes each entry and would close a shared face two times.
                if (FT_Face plain = OpenMemoryFace(m_FontData))
                    m_FaceCache.Store(FaceKey{family, 0}, plain);
            }
        }
    }
    if (m_Ascent == 0.0f && !ComputeFontMetrics(m_FontNames))
        ComputeFontMetrics(DefaultFallbackFontNames());
}

bool Font::ComputeFontMetrics(const FontNames& names)
{
    for (const FaceName& name : names)
    {
        FT_Face face = FindFace(m_FaceCache, FaceKey{name, 0}, *this);
        if (face == nullptr)
            continue;
        // A negative size would turn into a huge unsigned number without the lower bound.
        FT_Set_Pixel_Sizes(face, static_cast<FT_UInt>(std::max(m_FontSize, 0)), 0);
        if (face->units_per_EM != 0)
        {
            // Design units scale by pixels per em over units per em: an ascender of 1900 in 2000
            // units at 20 pixels gives 19.
            const float pixelsPerEm = face->size != nullptr ? static_cast<float>(face->size->metrics.y_ppem) : 0.0f;
            const float unitsPerEm = static_cast<float>(face->units_per_EM);
            m_Ascent = static_cast<float>(face->ascender) * pixelsPerEm / unitsPerEm;
            m_LineSpacing = static_cast<float>(face->height) * pixelsPerEm / unitsPerEm;
        }
        else if (face->size != nullptr && face->size->metrics.height != 0)
        {
            // A face without outlines has no units per em: its size's metrics are in 26.6 pixels.
            m_Ascent = static_cast<float>(face->size->metrics.ascender) / kFixed26Dot6;
            m_LineSpacing = static_cast<float>(face->size->metrics.height) / kFixed26Dot6;
        }
        return true;
    }
    return false;
}

bool Font::RenderGlyph(uint32_t code, int32_t size, int32_t style, RenderedGlyph& glyph)
{
    glyph = RenderedGlyph();
    if (size == 0)
        size = m_FontSize;
    Font* searched = this;
    FT_Face face = FindFaceForCharacter(m_FaceCache, m_FontNames, *this, style, code);
    if (face == nullptr)
    {
        searched = GetBuiltinFont();
        if (searched == nullptr || searched == this)
            return false;
        face = FindFaceForCharacter(searched->m_FaceCache, searched->m_FontNames, *searched, style, code);
        if (face == nullptr)
            return false;
    }
    const int32_t faceStyle = StyleOfFace(*face);
    FT_Matrix transform;
    // Bold and italic are faked only where the face lacks them. The transform is set even when it
    // is the identity, because FreeType keeps it on the face and a cached face serves several
    // styles.
    transform.xx = (style & kStyleBold) != 0 && (faceStyle & kStyleBold) == 0 ? kSyntheticBoldWidth : kFixedOne;
    transform.xy = (style & kStyleItalic) != 0 && (faceStyle & kStyleItalic) == 0 ? kSyntheticItalicSlant : 0;
    transform.yx = 0;
    transform.yy = kFixedOne;
    FT_Set_Transform(face, &transform, nullptr);
    FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(size) * 64, kGlyphDpi, kGlyphDpi);
    const FT_UInt index = FT_Get_Char_Index(face, code);
    if (index == 0)
        return false;
    const FT_Int32 loadFlags = LoadFlagsOf(m_FontRenderingMode);
    if (FT_Load_Glyph(face, index, loadFlags) != 0)
        return false;
    FT_GlyphSlot slot = face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_BITMAP &&
        FT_Render_Glyph(slot, static_cast<FT_Render_Mode>(FT_LOAD_TARGET_MODE(loadFlags))) != 0)
        return false;
    const FT_Bitmap* bitmap = ToGreyBitmap(slot->bitmap);
    if (bitmap == nullptr)
        return false;
    glyph.width = static_cast<int32_t>(bitmap->width);
    glyph.rows = static_cast<int32_t>(bitmap->rows);
    glyph.pitch = bitmap->pitch;
    // The y axis points up from the ascent and the height is negative: a top of 12, an ascent of
    // 15 and 10 rows give y -3 and a lower edge at -13. This font's ascent counts even for a
    // built-in face.
    glyph.rect = {static_cast<float>(slot->bitmap_left), static_cast<float>(slot->bitmap_top) - m_Ascent,
                  static_cast<float>(glyph.width), -static_cast<float>(glyph.rows)};
    // Advances come in 1/64 pixel and are rounded to whole pixels: 615 / 64 is 9.61 and becomes
    // 10.
    glyph.advance = std::floor(static_cast<float>(slot->advance.x) / kFixed26Dot6 + 0.5f);
    // A blank glyph such as a space keeps its advance but has no pixels. The buffer is borrowed,
    // so the caller must finish with it before the next glyph is rendered.
    if (glyph.width != 0 && glyph.rows != 0)
        glyph.pixels = bitmap->buffer;
    return true;
}
