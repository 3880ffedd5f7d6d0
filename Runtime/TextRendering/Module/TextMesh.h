// TextMesh: a component that turns its text into a mesh of its own in its
// game object's local space, for the game object's MeshRenderer to draw
// among the scene's geometry. The layout comes from the text mesh cache;
// the owned mesh is a transformed copy of the cached one, so it stays valid
// when the cache drops its entry. The anchor point of the text block sits
// at the local origin, lines aligned in the block, y up.
#pragma once

#include <cstdint>
#include <string>

#include "Runtime/Memory/StlAllocator.h"
#include "Runtime/Numerics/ColorRGBA32.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Serialize/PPtr.h"

class Font;
class Mesh;

class TextMesh : public Moxel::Component
{
    DECLARE_OBJECT_CLASS(TextMesh, Moxel::Component, 102, false)
public:
    static constexpr int16_t kStoredVersion = 3;
    using Text = std::basic_string<char, std::char_traits<char>, stl_allocator<char, kMemFontId>>;

    TextMesh(MemLabelIdentifier label, ObjectCreationMode mode) : Component(label, mode) {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    void AwakeFromLoad(int awakeMode) override;
    void Reset() override;
    void CleanupBeforeDestroy() override;

    const Text& GetText() const { return m_Text; }
    // UTF-8. Regenerates only when the text differs from the current one
    // (compared as C strings of the same length).
    void SetText(const Text& text);
    // m_Font, else the built-in font (kept once found); null when neither is there.
    Font* GetFont();
    void SetFont(Font* font);
    // The owned mesh, made hidden and unsaved when missing.
    Mesh* GetMesh();
    // Hands the owned mesh, and the font's material into an empty first
    // slot, to the game object's MeshRenderer; nothing while inactive.
    void ApplyToMeshRenderer();
    // The owned mesh laid out again from the current fields.
    void SyncToMesh();

    // Settings that change the layout; each regenerates.
    void SetAnchor(int32_t anchor);
    void SetAlignment(int32_t alignment);
    void SetCharacterSize(float size);
    void SetOffsetZ(float offsetZ);
    void SetColor(ColorRGBA32 color);
    int32_t GetAnchor() const { return m_Anchor; }
    int32_t GetAlignment() const { return m_Alignment; }
    float GetCharacterSize() const { return m_CharacterSize; }
    ColorRGBA32 GetColor() const { return m_Color; }

    // The "OnDidAddComponent" handler: a renderer added later gets the mesh.
    static void InitializeClass();

private:
    Text m_Text;
    float m_OffsetZ = 0.0f;
    float m_CharacterSize = 1.0f;
    float m_LineSpacing = 1.0f;
    int16_t m_Anchor = 0;
    int16_t m_Alignment = 0;
    float m_TabSize = 4.0f;
    int32_t m_FontSize = 0;
    int32_t m_FontStyle = 0;
    bool m_RichText = true;
    PPtr<Font> m_Font;
    ColorRGBA32 m_Color{255, 255, 255, 255};

    Mesh* m_Mesh = nullptr;
    PPtr<Font> m_BuiltinFont;
};

// Every cached text mesh dropped, then every live TextMesh laid out again
// (a font's glyphs moved in its texture).
void RefreshTextMeshes();
