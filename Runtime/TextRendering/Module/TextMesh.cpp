// TextMesh's stored form, its owned mesh and the copy of the cached layout
// into it, and the hand-over to the game object's renderer.
#include "Runtime/TextRendering/Module/TextMesh.h"

#include <cstring>
#include <vector>

#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Numerics/Matrix4x4.h"
#include "Runtime/Objects/AABB.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ComponentTransfer.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Renderers/MeshRenderer.h"
#include "Runtime/Serialize/MathSerializeTraits.h"
#include "Runtime/Serialize/Transfer.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/TextRendering/Module/Font.h"
#include "Runtime/TextRendering/Module/TextLayout.h"
#include "Runtime/TextRendering/Module/TextMeshGenerator.h"

namespace
{
// The cast holds because InitializeClass registers this handler under TextMesh's own class ID. It
// lets a renderer added after the text pick up the mesh.
void HandleComponentAdded(Object* receiver, int, MessageData&)
{
    static_cast<TextMesh*>(receiver)->ApplyToMeshRenderer();
}

// Matching the exact class is what makes the static_cast valid.
MeshRenderer* ExactMeshRenderer(const Moxel::GameObject& gameObject)
{
    return static_cast<MeshRenderer*>(gameObject.QueryComponentExactClassID(MeshRenderer::kClassID));
}
}  // namespace

// The order of the fields and the two Align calls make up the stored layout, so moving or adding a
// field affects data already written with kStoredVersion.
template <class TransferFunction>
void TextMesh::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kStoredVersion);
    TRANSFER(m_Text);
    transfer.Align();
    TRANSFER(m_OffsetZ);
    TRANSFER(m_CharacterSize);
    TRANSFER(m_LineSpacing);
    TRANSFER(m_Anchor);
    TRANSFER(m_Alignment);
    TRANSFER(m_TabSize);
    TRANSFER(m_FontSize);
    TRANSFER(m_FontStyle);
    TRANSFER(m_RichText);
    transfer.Align();
    TRANSFER(m_Font);
    TRANSFER(m_Color);
}

IMPLEMENT_OBJECT_TRANSFERS(TextMesh)
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(TextMesh);

void TextMesh::InitializeClass()
{
    Moxel::GameObject::RegisterMessageHandler(kClassID, kOnDidAddComponent, &HandleComponentAdded,
                                              kOnDidAddComponent.parameterType);
}

void TextMesh::Reset()
{
    Super::Reset();
    m_OffsetZ = 0.0f;
    m_CharacterSize = 1.0f;
    m_Anchor = 0;
    m_Alignment = 0;
    m_LineSpacing = 1.0f;
    m_TabSize = 4.0f;
}

void TextMesh::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    if (!IsActive())
        return;
    // The hand-over comes first because SyncToMesh returns early without a font, and only
    // ApplyToMeshRenderer supplies a material.
    ApplyToMeshRenderer();
    SyncToMesh();
}

void TextMesh::CleanupBeforeDestroy()
{
    Super::CleanupBeforeDestroy();
    // The mesh belongs to this component and goes with it. The pointer is cleared because
    // GetMesh() takes a non-null one as usable.
    if (m_Mesh != nullptr)
    {
        DestroySingleObject(m_Mesh);
        m_Mesh = nullptr;
    }
}

void TextMesh::SetText(const Text& text)
{
    // Unchanged text skips the new layout. Equal sizes are checked first, so the comparison stays
    // within both strings.
    if (text.size() == m_Text.size() && std::strncmp(text.c_str(), m_Text.c_str(), m_Text.size()) == 0)
        return;
    m_Text = text;
    SyncToMesh();
}

// Tries the assigned font, then the remembered builtin one, then looks the builtin one up. The
// fallback is kept apart from m_Font, so it never ends up in the stored data. If there is no
// builtin font the result is null and the next call looks again.
Font* TextMesh::GetFont()
{
    if (Font* font = GetFontByReference(m_Font))
        return font;
    if (Font* builtin = GetFontByReference(m_BuiltinFont))
        return builtin;
    Font* builtin = Font::GetBuiltinFont();
    m_BuiltinFont.SetInstanceID(builtin != nullptr ? builtin->GetInstanceID() : 0);
    return builtin;
}

void TextMesh::SetFont(Font* font)
{
    // Null stores ID 0, after which GetFont() falls back to the builtin font.
    m_Font.SetInstanceID(font != nullptr ? font->GetInstanceID() : 0);
    SyncToMesh();
}

void TextMesh::SetAnchor(int32_t anchor)
{
    m_Anchor = static_cast<int16_t>(anchor);
    SyncToMesh();
}

void TextMesh::SetAlignment(int32_t alignment)
{
    m_Alignment = static_cast<int16_t>(alignment);
    SyncToMesh();
}

void TextMesh::SetCharacterSize(float size)
{
    m_CharacterSize = size;
    SyncToMesh();
}

void TextMesh::SetOffsetZ(float offsetZ)
{
    m_OffsetZ = offsetZ;
    SyncToMesh();
}

void TextMesh::SetColor(ColorRGBA32 color)
{
    m_Color = color;
    SyncToMesh();
}

// Created on first use and then kept, so the instance ID given to the renderer stays the same
// across layouts.
Mesh* TextMesh::GetMesh()
{
    if (m_Mesh == nullptr)
        m_Mesh = CreateHiddenTextMesh();
    return m_Mesh;
}

void TextMesh::ApplyToMeshRenderer()
{
    Moxel::GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActive())
        return;
    MeshRenderer* renderer = ExactMeshRenderer(*gameObject);
    if (renderer == nullptr)
        return;
    renderer->SetSharedMesh(GetMesh()->GetInstanceID());
    // A material that still resolves in slot 0 is the user's choice and stays. The font's own is
    // set only when the slot exists but its object does not.
    if (renderer->GetMaterialCount() == 0 ||
        DynamicObjectCast<Material>(InstanceIDToObject(renderer->GetMaterial(0).GetInstanceID())) != nullptr)
        return;
    if (Font* font = GetFont())
    {
        if (Material* material = font->GetMaterial())
            renderer->SetMaterialAt(material->GetInstanceID(), 0);
    }
}

// Lays the text out again and copies the result into the owned mesh. Without a font or a generated
// mesh it returns early and the previous content stays.
void TextMesh::SyncToMesh()
{
    Font* font = GetFont();
    if (font == nullptr)
        return;
    Mesh* mesh = GetMesh();

    const TextMeshRequestText text = ToRequestText(m_Text.c_str());
    TextMeshRequest request;
    request.font = font;
    request.anchor = m_Anchor;
    request.alignment = m_Alignment;
    request.richText = m_RichText;
    request.pixelCorrect = false;
    request.color = m_Color;
    request.fontSize = m_FontSize;
    // No wrapping: lines end only where the text breaks them.
    request.wrapWidth = 0.0f;
    request.tabSize = m_TabSize;
    request.lineSpacing = m_LineSpacing;
    request.fontStyle = m_FontStyle;
    const TextMeshGenerator* generator = GetTextMeshGenerator(text.data(), text.size(), request);
    if (generator == nullptr || generator->GetMesh() == nullptr)
        return;

    const float width = generator->GetRect().width;
    const float height = generator->GetRect().height;
    // The anchor's point of the block, from its top-left corner.
    const Vector2f offset = generator->GetTextOffset(Rectf(0.0f, 0.0f, -width, 2.0f * height));
    const float scale = m_CharacterSize * font->GetPixelScale();
    // Centred lines lie around x 0 and right-aligned ones end there, while the offset counts from
    // the left edge. For a block 40 wide, adding 20 or 40 brings that edge to 0 first.
    float x = offset.x;
    if (m_Alignment == kAlignCenter)
        x += width * 0.5f;
    else if (m_Alignment == kAlignRight)
        x += width;
    Matrix4x4f matrix;
    // The offsets are in layout units and are scaled here; m_OffsetZ is already a local distance
    // and is not.
    matrix.SetTranslate(Vector3f(x * scale, offset.y * scale, m_OffsetZ));
    // Layout y runs downwards, local y upwards.
    matrix.Scale(Vector3f(scale, -scale, scale));

    const Mesh& source = *generator->GetMesh();
    // The generator's mesh is only read, so the placement of this component stays out of it. The
    // bounds go through the same matrix to match the moved vertices.
    mesh->CopyTransformed(source, matrix);
    mesh->SetBounds(TransformAABB(source.GetBounds(), matrix));

    // Repeated here because ApplyToMeshRenderer skips inactive game objects, while a setter can
    // lay out text on one.
    if (Moxel::GameObject* gameObject = GetGameObjectPtr())
    {
        if (MeshRenderer* renderer = ExactMeshRenderer(*gameObject))
            renderer->SetSharedMesh(mesh->GetInstanceID());
    }
}

void RefreshTextMeshes()
{
    // The generators are flushed first so that the loop below lays the texts out anew instead of
    // copying earlier results.
    FlushTextMeshGenerators();
    ObjectPointerList meshes;
    Object::FindAllDerivedObjects(TextMesh::kClassID, &meshes, false);
    for (Object* mesh : meshes)
        static_cast<TextMesh*>(mesh)->SyncToMesh();
}
