// The sprite renderer: its sprite and tint, the query RectTransform uses,
// its default material, and its single and merged draws through the
// dynamic vertex buffer.
#include "Runtime/Renderers/SpriteRenderer.h"

#include <cstring>

#include "Runtime/Camera/GlobalCallbacks.h"
#include "Runtime/Core/Assert.h"
#include "Runtime/GfxDevice/DynamicBatching.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ShaderChannel.h"
#include "Runtime/GfxDevice/ShaderProperties/ShaderPropertyBlock.h"
#include "Runtime/GfxDevice/VertexFormat/MeshGeometry.h"
#include "Runtime/Interfaces/ColorSpaceAccess.h"
#include "Runtime/Math/Simd/BatchVertexTransform.h"
#include "Runtime/Math/Simd/VectorKernels.h"
#include "Runtime/Numerics/ColorSpaceConversion.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Objects/RectTransformSprite.h"
#include "Runtime/Renderers/SpriteRendererAnimationBinding.h"
#include "Runtime/Serialize/Transfer.h"
#include "Runtime/Shaders/ShaderPropertyBlockApplication.h"
#include "Runtime/Support/FastPropertyName.h"
#include "Runtime/Textures/Texture.h"

// Draws sprites by copying their mesh, tint included, into the device's dynamic vertex buffer for
// each draw. Two paths share WriteSpriteData: Render writes one sprite in local space and lets the
// device's world matrix place it, while DrawSpriteRun writes many sprites through their world
// matrices so that one batch covers them. RenderMultiple picks the path and cuts the item list
// into runs, counting with the same DrawableSpriteData test that later filters the drawing.
// Textures travel apart from the vertices, in the property block that UpdateSpriteProperties fills
// on load and on a sprite change.
static_assert(sizeof(SpriteVertex) == kSpriteSourceStride, "sprite vertices are written as they are stored");

namespace
{
SpriteRenderer::BuiltinMaterialLoader s_SpriteMaterialLoader = nullptr;
PPtr<Material> s_DefaultSpriteMaterial;

// What a sprite is drawn from: its mesh when it has vertices and indices,
// with the texture coordinates its texture's size gives them (a sprite
// that woke before its texture loaded derives them here).
const SpriteRenderData* DrawableSpriteData(Sprite* sprite)
{
    if (sprite == nullptr)
        return nullptr;
    SpriteRenderData& data = sprite->GetRenderData();
    // Null is the one signal for "draw nothing". RenderMultiple's counting and DrawSpriteRun's
    // writing both rely on it, so a sprite left out of the totals is also left out of the batch.
    // The pointer returned below points into the sprite and is not owned by the caller.
    if (data.m_Vertices.empty() || data.m_Indices.empty())
        return nullptr;
    data.UpdateUVs(false);
    return &data;
}

uint32_t PackSpriteColor(const ColorRGBA32& color)
{
    uint32_t packed;
    // Copies the four bytes in their memory order, so the packed value has the layout of
    // ColorRGBA32 itself; a cast through a pointer would break the aliasing rules.
    std::memcpy(&packed, &color, sizeof(packed));
    return packed;
}

// Channel n is bit n of the mask: channel 2 is tested with 1 << 2 = 4.
bool SpriteHasChannel(uint32_t mask, ShaderChannel channel) { return (mask & (1u << channel)) != 0; }

uint32_t SpriteStride(uint32_t spriteMask)
{
    // Normal and tangent are the two channels that change the size of a written vertex. Pass the
    // sprite mask here, not the pass's channel mask, or the stride will not match what
    // WriteSpriteData produces.
    return static_cast<uint32_t>(SpriteVertexStride(SpriteHasChannel(spriteMask, kShaderChannelNormal),
                                                    SpriteHasChannel(spriteMask, kShaderChannelTangent)));
}

VertexDeclaration* SpriteDeclaration(uint32_t spriteMask, const VertexChannelMap& channels)
{
    // The format is looked up by what the sprite writes, the declaration by what the pass reads.
    // Null when the manager has no format for the mask.
    const MeshVertexFormat* format = GetMeshVertexFormatManager().GetVertexFormatForChannels(spriteMask);
    return format != nullptr ? format->GetVertexDeclaration(channels.channelMask) : nullptr;
}

void WriteSpriteData(const SpriteRenderData& data, const Matrix4x4f& matrix, uint32_t color, uint32_t spriteMask,
                     uint8_t* vertices, uint16_t* indices, int baseVertex)
{
    // The vertices go in as raw bytes, which relies on the size check at the top of this file.
    // `baseVertex` is the position of the sprite's first vertex in the destination, 0 for a sprite
    // that has the chunk to itself.
    CopySpriteVerticesAndIndices(matrix, reinterpret_cast<const uint8_t*>(data.m_Vertices.data()),
                                 static_cast<int>(data.m_Vertices.size()), data.m_Indices.data(),
                                 static_cast<int>(data.m_Indices.size()), color, spriteMask, vertices, indices,
                                 baseVertex);
}

// One sprite of a dynamic batch, placed by its item's world matrix.
class SpriteBatchWriter final : public DynamicBatchSpriteWriter
{
public:
    // Keeps references to the render data and the matrix, so both must outlive the writer.
    // DrawSpriteRun passes it as a temporary that lasts for just the one DynamicBatchSprite call.
    SpriteBatchWriter(const SpriteRenderData& data, const Matrix4x4f& world, uint32_t color, uint32_t spriteMask)
        : m_Data(data), m_World(world), m_Color(color), m_Mask(spriteMask)
    {}
    int GetVertexCount() const override { return static_cast<int>(m_Data.m_Vertices.size()); }
    int GetIndexCount() const override { return static_cast<int>(m_Data.m_Indices.size()); }
    int Write(uint8_t* vertices, uint32_t stride, uint16_t* indices, int firstVertex) const override
    {
        // The batch was opened with a stride worked out from the same mask; a different one would
        // misplace each vertex after the first.
        MOXEL_ASSERT(stride == SpriteStride(m_Mask));
        WriteSpriteData(m_Data, m_World, m_Color, m_Mask, vertices, indices, firstVertex);
        return 1;
    }

private:
    const SpriteRenderData& m_Data;
    const Matrix4x4f& m_World;
    uint32_t m_Color;
    uint32_t m_Mask;
};

SpriteRenderer& SpriteRendererOf(const BatchInstanceData& item)
{
    MOXEL_ASSERT(item.renderer != nullptr && item.renderer->GetRendererType() == kRendererSprite);
    return *static_cast<SpriteRenderer*>(item.renderer);
}

// A run of `count` items holding `indexCount` indices on `vertexCount`
// vertices, as one dynamic batch.
void DrawSpriteRun(const BatchInstanceData* items, int count, int indexCount, int vertexCount,
                   const VertexChannelMap& channels)
{
    // Reached with zero totals when a run held nothing but undrawable sprites, and with a zero
    // count when the last item was already drawn as an oversized one.
    if (count <= 0 || indexCount == 0 || vertexCount == 0)
        return;
    GfxDevice& device = GetGfxDevice();
    // Later items' blocks are not read, so a run looks right only if the caller groups renderers
    // whose blocks agree.
    if (const ShaderPropertyBlock* block = SpriteRendererOf(items[0]).GetCustomProperties())
        ApplyPropertyBlock(*block, device);
    const uint32_t mask = GetSpriteVertexChannelMask(channels.channelMask);
    // The totals must equal what the loop below writes. They come from the same sprites through
    // the same test, in RenderMultiple.
    device.BeginDynamicBatching(channels, mask, SpriteStride(mask), SpriteDeclaration(mask, channels), vertexCount,
                                indexCount, kPrimitiveTriangles);
    for (int i = 0; i < count; ++i)
    {
        const SpriteRenderer& renderer = SpriteRendererOf(items[i]);
        Sprite* sprite = renderer.GetSprite();
        const SpriteRenderData* data = DrawableSpriteData(sprite);
        if (data == nullptr)
            continue;
        sprite->SetRenderFence(static_cast<uint32_t>(device.GetNextCPUFence()));
        device.DynamicBatchSprite(
            SpriteBatchWriter(*data, items[i].worldMatrix, PackSpriteColor(renderer.GetVertexColor()), mask));
    }
    device.EndDynamicBatching(kTransformUniformScale);
}

bool QuerySprite(Moxel::Component& renderer, SpriteRectInfo& info)
{
    auto* sprite = DynamicObjectCast<Sprite>(
        InstanceIDToObject(static_cast<SpriteRenderer&>(renderer).GetSpriteInstanceID()));
    if (sprite == nullptr)
        return false;
    // Bounds are stored as centre and half size, so the minimum corner is their difference: centre
    // 0.5 with extent 2 gives -1.5. `info` is left untouched when the sprite does not resolve.
    const AABB bounds = sprite->GetBounds();
    info.sizeInPixels = Vector2f(sprite->GetRect().width, sprite->GetRect().height);
    info.pixelsPerUnit = sprite->GetPixelsToUnits();
    info.boundsMin = Vector2f(bounds.center.x - bounds.extents.x, bounds.center.y - bounds.extents.y);
    return true;
}
}  // namespace

SpriteRenderer::SpriteRenderer(MemLabelIdentifier label, ObjectCreationMode mode)
    : Renderer(kRendererSprite, label, mode)
{
    SetCastShadows(0);
    SetReceiveShadows(false);
}

void SpriteRenderer::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    SetDirty();
    UpdateSpriteProperties();
}

void SpriteRenderer::SmartReset()
{
    Super::SmartReset();
    // The ID is 0 while the default material is not loaded, which leaves slot 0 without a
    // material.
    SetMaterialAt(GetDefaultSpriteMaterial() != nullptr ? GetDefaultSpriteMaterial()->GetInstanceID() : 0, 0);
}

void SpriteRenderer::Render(int /*subsetIndex*/, const VertexChannelMap& channels)
{
    const SpriteRenderData* data = DrawableSpriteData(GetSprite());
    if (data == nullptr)
        return;
    GfxDevice& device = GetGfxDevice();
    DynamicVBO* vbo = device.GetDynamicVBO();
    const uint32_t mask = GetSpriteVertexChannelMask(channels.channelMask);
    const auto vertexCount = static_cast<uint32_t>(data->m_Vertices.size());
    const auto indexCount = static_cast<uint32_t>(data->m_Indices.size());
    void* vertices = nullptr;
    void* indices = nullptr;
    // The order matters: the buffer is tested before it is used, and the output pointers after the
    // call that fills them.
    if (vbo == nullptr ||
        !vbo->AcquireChunk(SpriteStride(mask), vertexCount, indexCount, kPrimitiveTriangles, &vertices, &indices) ||
        vertices == nullptr || indices == nullptr)
        return;
    // The vertices stay in local space because the device already holds this renderer's world
    // matrix; writing them through that matrix as well would apply it twice.
    Matrix4x4f identity;
    identity.SetIdentity();
    WriteSpriteData(*data, identity, PackSpriteColor(GetVertexColor()), mask, static_cast<uint8_t*>(vertices),
                    static_cast<uint16_t*>(indices), 0);
    vbo->CommitChunk(vertexCount, indexCount);
    if (const ShaderPropertyBlock* block = GetCustomProperties())
        ApplyPropertyBlock(*block, device);
    vbo->DrawCommittedChunk(channels, SpriteDeclaration(mask, channels));
}

void SpriteRenderer::RenderMultiple(const BatchInstanceData* instances, int count, bool dynamicBatching,
                                    const VertexChannelMap& channels)
{
    if (!dynamicBatching)
    {
        for (int i = 0; i < count; ++i)
        {
            // Must come before Render, which writes local-space vertices and does not set a matrix
            // itself.
            GetGfxDevice().SetWorldMatrixAndType(instances[i].worldMatrix,
                                                 ToTransformTypeFlags(instances[i].transformType));
            SpriteRendererOf(instances[i]).Render(instances[i].subsetIndex, channels);
        }
        return;
    }
    int runStart = 0;
    int runIndices = 0;
    int runVertices = 0;
    for (int i = 0; i < count;)
    {
        const SpriteRenderData* data = DrawableSpriteData(SpriteRendererOf(instances[i]).GetSprite());
        if (data == nullptr)
        {
            // Stays inside the run; the run's draw passes over it again.
            ++i;
            continue;
        }
        const int indices = static_cast<int>(data->m_Indices.size());
        const int vertices = static_cast<int>(data->m_Vertices.size());
        // With sprites of 1200, 800 and 600 indices the first two fit (2000). The third would make
        // 2600, over 2048, so the pair is drawn and the third is looked at again with an empty
        // run.
        if (runIndices + indices <= kMaxBatchIndices)
        {
            runIndices += indices;
            runVertices += vertices;
            ++i;
            continue;
        }
        // In this branch `i` stays put, yet the loop still ends: the totals are reset below, so
        // the next pass either adds the item or draws it as oversized.
        if (runIndices > 0)
        {
            // The run so far is drawn and this item starts the next one.
            DrawSpriteRun(instances + runStart, i - runStart, runIndices, runVertices, channels);
        }
        else
        {
            // Larger than a run on its own.
            DrawSpriteRun(instances + runStart, i + 1 - runStart, indices, vertices, channels);
            ++i;
        }
        runStart = i;
        runIndices = 0;
        runVertices = 0;
    }
    // Draws whatever the loop left pending.
    DrawSpriteRun(instances + runStart, count - runStart, runIndices, runVertices, channels);
}

void SpriteRenderer::SetSprite(int32_t spriteInstanceID)
{
    if (m_Sprite.GetInstanceID() == spriteInstanceID)
        return;
    // The new ID has to be stored first, since UpdateSpriteProperties resolves the sprite through
    // it.
    m_Sprite.SetInstanceID(spriteInstanceID);
    SetDirty();
    UpdateSpriteProperties();
}

ColorRGBA32 SpriteRenderer::GetVertexColor() const
{
    // Works on a copy, so m_Color stays in gamma space. The conversion happens on floats before
    // the reduction to bytes, and alpha is not converted.
    ColorRGBAf color = m_Color;
    if (IsActiveColorSpaceLinear())
    {
        color.r = GammaToLinearSpace(color.r);
        color.g = GammaToLinearSpace(color.g);
        color.b = GammaToLinearSpace(color.b);
    }
    return color.ToRGBA32();
}

void SpriteRenderer::UpdateSpriteProperties()
{
    const Sprite* sprite = GetSprite();
    if (sprite == nullptr)
        return;
    static const int s_MainTex = GetPropertyNameIndex("_MainTex");
    static const int s_MainTexTexelSize = GetPropertyNameIndex("_MainTex_TexelSize");
    constexpr int kTexture2D = 2;
    ShaderPropertyBlock& block = GetPropertyBlock();
    // Through the persistent objects: the texture may not be loaded yet.
    const auto* texture =
        DynamicObjectCast<Texture2D>(InstanceIDToObject(sprite->GetRenderData().m_Texture.GetInstanceID()));
    float texelSize[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    if (texture != nullptr)
    {
        // The texel size goes in the first two components and the data size in the last two: data
        // of 256 by 128 ends the vector with 256, 128.
        texelSize[0] = texture->GetTexelSizeX();
        texelSize[1] = texture->GetTexelSizeY();
        texelSize[2] = static_cast<float>(texture->GetDataWidth());
        texelSize[3] = static_cast<float>(texture->GetDataHeight());
    }
    block.SetTexture(s_MainTex, kTexture2D, texture != nullptr ? texture->GetInstanceID() : 0);
    block.SetVector(s_MainTexTexelSize, texelSize);
    // Comes after both values are set, so that the hash covers them.
    block.ComputeHash();
}

void SpriteRenderer::UpdateTransformInfo()
{
    Super::UpdateTransformInfo();
    // Replaces the low three bits and keeps the rest: 0x0D becomes 0x08 | 0x2 = 0x0A. It follows
    // the base update so that a type written there does not win.
    m_TransformType = static_cast<uint8_t>((m_TransformType & ~0x7u) | 0x2u);
}

Sprite* SpriteRenderer::GetSprite() const
{
    return DynamicObjectCast<Sprite>(InstanceIDToObject(m_Sprite.GetInstanceID()));
}

void SpriteRenderer::UpdateLocalAABB()
{
    const Sprite* sprite = GetSprite();
    m_LocalAABB = sprite != nullptr ? sprite->GetBounds() : kZeroAABB;
}

void SpriteRenderer::RecordBatchedDraw()
{
    Sprite* sprite = GetSprite();
    // Without a device there is no fence to read, so nothing is recorded.
    if (sprite != nullptr && IsGfxDevice())
        sprite->SetRenderFence(static_cast<uint32_t>(GetGfxDevice().GetNextCPUFence()));
}

void SpriteRenderer::InitializeClass()
{
    SetSpriteRendererQuery(&QuerySprite);
    // Once, however often the classes initialise.
    GetGlobalCallbacks().afterGraphicsInitialized.Unregister(&LoadDefaultSpriteMaterial);
    GetGlobalCallbacks().afterGraphicsInitialized.Register(&LoadDefaultSpriteMaterial);
    InitializeSpriteRendererAnimationBinding();
}

void SpriteRenderer::CleanupClass()
{
    SetSpriteRendererQuery(nullptr);
    GetGlobalCallbacks().afterGraphicsInitialized.Unregister(&LoadDefaultSpriteMaterial);
    CleanupSpriteRendererAnimationBinding();
    // Forgets the material but keeps the installed loader, so a later LoadDefaultSpriteMaterial
    // can fetch it again.
    s_DefaultSpriteMaterial = PPtr<Material>();
}

void SpriteRenderer::SetBuiltinMaterialLoader(BuiltinMaterialLoader loader) { s_SpriteMaterialLoader = loader; }

void SpriteRenderer::LoadDefaultSpriteMaterial()
{
    Material* material = s_SpriteMaterialLoader != nullptr ? s_SpriteMaterialLoader(kDefaultMaterialName) : nullptr;
    // Stores an ID, not a pointer, so each GetDefaultSpriteMaterial call resolves it afresh. A
    // missing loader or material resets it to 0.
    s_DefaultSpriteMaterial.SetInstanceID(material != nullptr ? material->GetInstanceID() : 0);
}

Material* SpriteRenderer::GetDefaultSpriteMaterial()
{
    return DynamicObjectCast<Material>(InstanceIDToObject(s_DefaultSpriteMaterial.GetInstanceID()));
}

template <class TransferFunction>
void SpriteRenderer::Transfer(TransferFunction& transfer)
{
    // The order of base, sprite and colour is part of the serialised layout; changing it changes
    // how stored data is read.
    Super::Transfer(transfer);
    TRANSFER(m_Sprite);
    transfer.Transfer(m_Color, "m_Color");
    transfer.Align();
}

IMPLEMENT_OBJECT_TRANSFERS(SpriteRenderer)
