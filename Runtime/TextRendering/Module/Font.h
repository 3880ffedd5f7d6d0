// Font: a font asset. It holds a font file's bytes, the pixel size the face
// is opened at, whether glyphs are rendered on demand (dynamic) and the
// material text is drawn with. The FreeType face is opened from the bytes
// on first use and kept until the data changes.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Runtime/Memory/StlAllocator.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Serialize/PPtr.h"

class FontFace;
class Material;
class TextMeshGenerator;
struct TextLayoutSettings;

class Font : public NamedObject
{
    DECLARE_OBJECT_CLASS(Font, NamedObject, 128, false)
public:
    static constexpr int32_t kDefaultFontSize = 16;

    Font(MemLabelIdentifier label, ObjectCreationMode mode);
    ~Font() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    // Loaded data replaces the face.
    void AwakeFromLoad(int awakeMode) override;

    int32_t GetFontSize() const { return m_FontSize; }
    void SetFontSize(int32_t size);
    bool IsDynamic() const { return m_Dynamic; }
    void SetDynamic(bool dynamic) { m_Dynamic = dynamic; }
    Material* GetMaterial() const;
    void SetMaterial(Material* material);
    // Copies the bytes of a font file; the face reopens on next use.
    void SetFontData(const uint8_t* bytes, size_t size);

    // The face at the font's size; null when the data is no font FreeType
    // reads or the size is not positive (logged once per data).
    FontFace* GetFace();
    // The font has a glyph of its own for the character.
    bool HasCharacter(char32_t character);
    // Lays text out with this font's face. When the glyph texture ran out
    // of room, it is rebuilt with only this text's glyphs and the layout
    // made again, and scripts are told the texture was rebuilt.
    bool GenerateText(TextMeshGenerator& generator, const char* utf8, size_t length,
                      const TextLayoutSettings& settings);
    // Empties the glyph texture (glyphs are rendered again when next used)
    // and tells scripts through Font.InvokeTextureRebuilt_Internal.
    void RebuildTexture();
    // Closes the face (engine shutdown); it reopens on next use.
    void ReleaseFace();

private:
    void NotifyTextureRebuilt();

    int32_t m_FontSize = kDefaultFontSize;
    bool m_Dynamic = true;
    PPtr<Material> m_DefaultMaterial;
    std::vector<uint8_t, stl_allocator<uint8_t, kMemFontId>> m_FontData;
    std::unique_ptr<FontFace> m_Face;
    bool m_FaceFailed = false;
};
