// Font: a font asset. A static font comes with a fixed set of glyph records
// and a prepared texture; a dynamic font (m_ConvertCase -2) comes with the
// bytes of a font file and its family names, and its glyphs are rasterised
// when text asks for them. Layout finds every character it places through
// the lookups here: the first 256 table indices at the font's own size and
// style by direct indexing, all other records by binary search.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Memory/StlAllocator.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Serialize/TexturePPtr.h"
#include "Runtime/TextRendering/Module/CharacterInfo.h"
#include "Runtime/TextRendering/Module/FontFaceCache.h"
#include "Runtime/TextRendering/RichTextMarkup.h"

class FontFace;
class Material;
class Texture;

// FontStyle bits.
enum FontStyle : int32_t
{
    kStyleDefault = 0,
    kStyleBold = 1,
    kStyleItalic = 2,
    kStyleBoldAndItalic = 3,
};

// Pair kerning in stored order: nothing sorts the entries, so the order the
// data gives is the order a binary search over them sees.
struct FontKerningValues
{
    using Key = std::pair<uint16_t, uint16_t>;
    using Entry = std::pair<Key, float>;
    std::vector<Entry, stl_allocator<Entry, kMemFontId>> entries;

    // Keys compare by the low byte of the first code as a signed byte, then
    // that of the second; keys whose low bytes agree are the same key. Data
    // whose entries are not in that order finds what the search happens on.
    static bool KeyBefore(const Key& left, const Key& right);
    // The offset of the pair in font pixels at the font's own size; null
    // when the table has no entry for it.
    const float* Find(uint16_t first, uint16_t second) const;
};

template <>
struct SerializeTraits<FontKerningValues> : ContainerSerializeTraits
{
    static const char* GetTypeString() { return "map"; }
    template <class TransferFunction>
    static void Transfer(FontKerningValues& data, TransferFunction& transfer)
    {
        transfer.TransferSTLStyleArray(data.entries);
    }
};

// A rasterised glyph: 8-bit coverage rows top to bottom, valid until the
// next rasterisation, and its quad (font pixels from the pen, y up) and advance.
struct RenderedGlyph
{
    const uint8_t* pixels = nullptr;
    int32_t width = 0;
    int32_t rows = 0;
    int32_t pitch = 0;
    Rectf rect;
    float advance = 0.0f;
};

class Font : public NamedObject
{
    DECLARE_OBJECT_CLASS(Font, NamedObject, 128, false)
public:
    static constexpr int16_t kStoredVersion = 4;
    static constexpr int32_t kDynamicConvertCase = -2;
    static constexpr int32_t kUpperCaseConvertCase = 1;
    static constexpr int32_t kLowerCaseConvertCase = 2;
    static constexpr int kAsciiTableSize = 256;
    // Stored sizes outside 0 to this read as 0.
    static constexpr int32_t kMaxStoredFontSize = 4096;
    // Stored grid fonts with a count outside 1 to this make no records.
    static constexpr int32_t kMaxGridCount = 256;
    // What MapCharacter answers for a code whose index leaves the int32 range.
    static constexpr int32_t kNoTableIndex = -1;

    using CharacterInfos = std::vector<CharacterInfo, stl_allocator<CharacterInfo, kMemFontId>>;

    Font(MemLabelIdentifier label, ObjectCreationMode mode);
    ~Font() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    void AwakeFromLoad(int awakeMode) override;
    void Reset() override;

    // Table index of a character code after case mapping.
    int32_t MapCharacter(uint32_t code) const;
    // The record's quad and texture rectangles; all zero without a record.
    void GetCharacterRenderInfo(uint32_t code, int32_t size, int32_t style, Rectf& vert, Rectf& uv,
                                bool& flipped) const;
    bool HasCharacterInTexture(uint32_t code, int32_t size, int32_t style) const;
    // A dynamic font answers every code from 32 on without looking.
    bool HasCharacter(uint32_t code, int32_t size = 0, int32_t style = kStyleDefault) const;
    // The record's advance times the tracking factor; 0 without a record.
    float GetCharacterAdvance(uint32_t code, int32_t size, int32_t style) const;
    // The size whose line height is the given value; 0 (the font's own size)
    // while the font has no positive line spacing.
    float SizeForLineHeight(float lineHeight) const;
    // The lookup tables again from m_CharacterRects.
    void RebuildCharacterTables();
    // Into its ASCII slot (replacing it) or its ordered place in the list
    // (a record already there under the same key stays).
    void EnterCharacterInfo(const CharacterInfo& record);

    bool IsDynamic() const { return m_ConvertCase == kDynamicConvertCase; }
    void SetDynamic(bool dynamic) { m_ConvertCase = dynamic ? kDynamicConvertCase : 0; }
    int32_t GetFontSize() const { return m_FontSize; }
    void SetFontSize(int32_t size);
    float GetLineSpacing() const { return m_LineSpacing; }
    float GetAscent() const { return m_Ascent; }
    float GetPixelScale() const { return m_PixelScale; }
    int32_t GetAsciiStartOffset() const { return m_AsciiStartOffset; }
    int32_t GetConvertCase() const { return m_ConvertCase; }
    const CharacterInfos& GetCharacterRects() const { return m_CharacterRects; }
    CharacterInfos& GetCharacterRects() { return m_CharacterRects; }
    const FontKerningValues& GetKerningValues() const { return m_KerningValues; }
    FontKerningValues& GetKerningValues() { return m_KerningValues; }
    const FontNames& GetFontNames() const { return m_FontNames; }
    const std::vector<PPtr<Font>, stl_allocator<PPtr<Font>, kMemFontId>>& GetFallbackFonts() const
    {
        return m_FallbackFonts;
    }
    // A family searched for glyphs after those already named.
    void AddFontName(const char* name) { m_FontNames.emplace_back(name); }
    // A font whose faces are searched too; null adds nothing.
    void AddFallbackFont(Font* font);
    // FreeType's hinting: 0 to 3.
    void SetRenderingMode(int32_t mode) { m_FontRenderingMode = mode; }
    FaceCache& GetFaceCache() { return m_FaceCache; }
    Material* GetMaterial() const;
    void SetMaterial(Material* material);
    // The glyph texture: m_Texture when it resolves, else the material's
    // "_MainTex".
    Texture* GetTexture() const;
    void SetTexture(Texture* texture);
    // Copies the bytes of a font file; the face reopens on next use.
    void SetFontData(const uint8_t* bytes, size_t size);

    // The face at the font's size; null when the data is no font FreeType
    // reads or the size is not positive (logged once per data).
    FontFace* GetFace();
    // Empties the glyph texture (glyphs are rendered again when next used)
    // and tells scripts through Font.InvokeTextureRebuilt_Internal.
    void RebuildTexture();
    // Tells scripts the texture was rebuilt.
    void InvokeTextureRebuiltCallback();

    // Opens the font's own faces from m_FontData (a style other than plain
    // is also cached as the plain style) and computes the ascent and line
    // spacing when the data gave no ascent.
    void LoadFontData();
    // One character rasterised at a size (0: the font's own) and style from
    // the first face that has it, the built-in font's faces last. False,
    // with the glyph empty, when no face has it; true with no pixels for a
    // glyph without ink (a space).
    bool RenderGlyph(uint32_t code, int32_t size, int32_t style, RenderedGlyph& glyph);
    // Dynamic fonts: makes sure every character of the text at the size (0:
    // the font's own) and style it is drawn with, markup applied, is in the
    // texture, rasterising and packing the missing ones; a full texture is
    // collected, grown when crowded, cleared and filled again. False only
    // when the texture could not be (re)built. Static fonts answer true.
    bool RequestCharactersInTexture(const char16_t* text, int32_t count, int32_t size, int32_t style,
                                    const FormatChanges& changes);
    // Empties the texture and its records; false when it cannot be made
    // (larger than the device allows, logged, or no Texture2D).
    bool ResetCachedTexture();
    // How many code units fit into the width: the count when all do, -1 at
    // a character without an advance.
    int32_t GetCharacterIndexAtWidth(const char16_t* text, int32_t count, int32_t size, int32_t style, float width);
    int32_t GetTextureWidth() const { return m_TextureWidth; }
    int32_t GetTextureHeight() const { return m_TextureHeight; }
    int32_t GetBlockSize() const { return m_BlockSize; }

    // The built-in font, loaded through the player's resources.
    using BuiltinFontLoader = Font* (*)();
    static void SetBuiltinFontLoader(BuiltinFontLoader loader);
    // Null while no loader is set or it finds none.
    static Font* GetBuiltinFont();
    // Closes the face (engine shutdown); it reopens on next use.
    void ReleaseFace();

private:
    template <class TransferFunction>
    void TransferFontSize(TransferFunction& transfer);
    template <class TransferFunction>
    void TransferCharacterRects(TransferFunction& transfer);
    template <class TransferFunction>
    void ReadGridFont(TransferFunction& transfer);
    void ScaleOldPixelData();
    // The ascent and line spacing of the first of the names with a plain face.
    bool ComputeFontMetrics(const FontNames& names);
    // Every cached face closed; the font's own reopen from its data.
    void CloseFaces();

    struct PackedRect
    {
        int32_t x, y, width, height;
    };
    // Ordered by x + y, then x.
    struct CornerOrder
    {
        bool operator()(const std::pair<int32_t, int32_t>& a, const std::pair<int32_t, int32_t>& b) const
        {
            return a.first + a.second != b.first + b.second ? a.first + a.second < b.first + b.second
                                                            : a.first < b.first;
        }
    };
    using Corners =
        std::set<std::pair<int32_t, int32_t>, CornerOrder, stl_allocator<std::pair<int32_t, int32_t>, kMemFontId>>;
    // One character to add again after a rebuild; size -1 takes the markup's.
    struct UsedCharacter
    {
        uint32_t code;
        int32_t size;
        int32_t style;
    };
    using UsedCharacters = std::vector<UsedCharacter, stl_allocator<UsedCharacter, kMemTempAllocId>>;

    bool AddCharacterToTexture(uint32_t code, int32_t size, int32_t style);
    bool IsRectFree(int32_t x, int32_t y, int32_t width, int32_t height) const;
    void ResetPacker();
    void GrowTexture(int32_t largestSize);
    UsedCharacters CollectUsedCharacters(const UsedCharacters& requested) const;
    // A corner of the current block where the rectangle fits, moving on to
    // later blocks; false when the last block is full.
    bool FindPlace(int32_t width, int32_t height, int32_t& x, int32_t& y);
    void UploadToTexture(const uint8_t* pixels, int32_t x, int32_t y, int32_t width, int32_t height);
    // Size 0 for the font's own size; a static font refuses overrides.
    void NormalizeSizeAndStyle(int32_t& size, int32_t& style) const;
    // The record of a code (an ASCII slot, empty or not), or null.
    const CharacterInfo* FindCharacter(uint32_t code, int32_t size, int32_t style) const;

    int32_t m_AsciiStartOffset = 0;
    float m_Kerning = 1.0f;
    float m_LineSpacing = 0.1f;
    int32_t m_CharacterSpacing = 1;
    int32_t m_CharacterPadding = 0;
    int32_t m_ConvertCase = 0;
    PPtr<Material> m_DefaultMaterial;
    CharacterInfos m_CharacterRects;
    PPtr<Texture> m_Texture;
    FontKerningValues m_KerningValues;
    float m_PixelScale = 0.1f;
    std::vector<char, stl_allocator<char, kMemFontId>> m_FontData;
    int32_t m_FontSize = 0;
    float m_Ascent = 0.0f;
    uint32_t m_DefaultStyle = 0;
    FontNames m_FontNames;
    std::vector<PPtr<Font>, stl_allocator<PPtr<Font>, kMemFontId>> m_FallbackFonts;
    int32_t m_FontRenderingMode = 0;

    // Slot = table index; a slot whose width is 0 is empty.
    CharacterInfos m_AsciiCharacters;
    // Every other record, by (index unsigned, size, style unsigned).
    CharacterInfos m_CharacterList;

    FaceCache m_FaceCache;

    // The dynamic texture and its packing state.
    int32_t m_TextureWidth = 256;
    int32_t m_TextureHeight = 256;
    int32_t m_BlockSize = 1;
    int32_t m_BlockIndex = 0;
    std::vector<PackedRect, stl_allocator<PackedRect, kMemFontId>> m_PlacedRects;
    Corners m_FreeCorners;
    std::pair<int32_t, int32_t> m_NextCorner{0, 0};
    // Sizes whose glyphs were too large for any texture, logged once each.
    std::set<int32_t, std::less<int32_t>, stl_allocator<int32_t, kMemFontId>> m_OversizedGlyphSizes;

    std::unique_ptr<FontFace> m_Face;
    bool m_FaceFailed = false;
};

// The font a reference names, loading it when needed; null for none.
Font* GetFontByReference(PPtr<Font> reference);
// Every live font's texture reset, then every text mesh refreshed (after
// the display device was re-initialised).
void RebuildAllDynamicFontTextures();
