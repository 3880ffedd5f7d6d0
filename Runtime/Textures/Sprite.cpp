// The sprite's bounds, texture rectangles, padding and texture coordinates,
// its checked render data, render fence and stored fields.
#include "Runtime/Textures/Sprite.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Geometry/OutlinePath.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ShaderChannel.h"
#include "Runtime/Objects/NamedObjectTransfer.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Serialize/MathSerializeTraits.h"
#include "Runtime/Serialize/Transfer.h"

namespace
{
const Vector4f kWholeTexture(0.0f, 0.0f, 1.0f, 1.0f);
constexpr float kBoundsHalfDepth = 0.1f;
constexpr uint32_t kAlwaysDrawnChannels =
    (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0);
constexpr uint32_t kChannelsDrawnWhenRead = (1u << kShaderChannelNormal) | (1u << kShaderChannelTangent);
// Ties the masks to the channel numbering, so renumbering a channel stops the build instead of
// silently changing what sprites are drawn with.
static_assert(kAlwaysDrawnChannels == 0x0D && kChannelsDrawnWhenRead == 0x82, "the sprite's vertex channels");
}  // namespace

// Loaded on first use: a sprite packed into an atlas of its file is often
// the first to reach for the atlas, as UI images are.
Texture2D* SpriteRenderData::GetTexture() const
{
    return DynamicObjectCast<Texture2D>(InstanceIDToObject(m_Texture.GetInstanceID()));
}

void SpriteRenderData::UpdateUVs(bool force)
{
    if (!m_UVsDirty && !force)
        return;
    const Texture2D* texture = GetTexture();
    // Returning before the flag is cleared keeps the work pending, and it also guards the
    // divisions below.
    if (texture == nullptr || texture->GetGLWidth() <= 0 || texture->GetGLHeight() <= 0)
        return;
    const float width = static_cast<float>(texture->GetGLWidth());
    const float height = static_cast<float>(texture->GetGLHeight());
    for (SpriteVertex& vertex : m_Vertices)
    {
        // The transform takes world units to texture pixels, and the division takes pixels to
        // 0..1. With a scale of 100, an offset of 50 and a texture 200 wide, x = 0.5 becomes pixel
        // 100 and u = 0.5.
        vertex.uv.x = (vertex.pos.x * m_UVTransform.x + m_UVTransform.y) / width;
        vertex.uv.y = (vertex.pos.y * m_UVTransform.z + m_UVTransform.w) / height;
    }
    m_UVsDirty = false;
}

void Sprite::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    // Must come before the coordinates are derived, so that a mesh about to be dropped costs no
    // texture load for its vertices' sake alone beyond the usual call, and later users see only
    // indices that stay within the vertices.
    RefuseBrokenRenderData();
    m_RD.UpdateUVs(false);
}

void Sprite::RefuseBrokenRenderData()
{
    const size_t vertexCount = m_RD.m_Vertices.size();
    const bool wholeTriangles = m_RD.m_Indices.size() % 3 == 0;
    // An empty index list passes both tests, so a sprite without a mesh is accepted without an
    // error. With 4 vertices the highest index accepted is 3.
    const bool inRange =
        std::all_of(m_RD.m_Indices.begin(), m_RD.m_Indices.end(), [&](uint16_t index) { return index < vertexCount; });
    if (wholeTriangles && inRange)
        return;
    LogError(FormatString("Sprite '%s' has a mesh whose %zu indices do not make whole triangles of its %zu vertices; "
                          "the mesh is dropped",
                          GetName(), m_RD.m_Indices.size(), vertexCount)
                 .c_str(),
             0, GetInstanceID());
    // Both lists go together; the texture, rectangles and settings stay, so the UV and padding
    // queries still work.
    m_RD.m_Vertices.clear();
    m_RD.m_Indices.clear();
}

void Sprite::CleanupBeforeDestroy()
{
    // The wait comes first, so a draw that recorded its fence here has finished with the sprite
    // before the base clean-up starts.
    WaitOnRenderFence();
    Super::CleanupBeforeDestroy();
}

void Sprite::WaitOnRenderFence()
{
    if (!m_HasRenderFence)
        return;
    if (IsGfxDevice())
        GetGfxDevice().WaitOnCPUFence(static_cast<int>(m_RenderFence));
    // Cleared even when there is no device to wait on; a second call then returns at once until
    // SetRenderFence records a new fence.
    m_HasRenderFence = false;
}

AABB Sprite::GetBounds() const
{
    // Written as a negated comparison so that NaN is refused along with zero and negative values;
    // infinity needs the second test.
    if (!(m_PixelsToUnits > 0.0f) || !std::isfinite(m_PixelsToUnits))
        return kZeroAABB;
    const float width = m_Rect.width / m_PixelsToUnits;
    const float height = m_Rect.height / m_PixelsToUnits;
    const float offsetX = m_Offset.x / m_PixelsToUnits;
    const float offsetY = m_Offset.y / m_PixelsToUnits;
    // The box is centred on the rectangle, then shifted against the pivot's offset. A width of 200
    // pixels at 100 per unit with an offset of 50 runs from -1.5 to 0.5, giving centre -0.5 and
    // half-width 1.
    const float x0 = -0.5f * width - offsetX;
    const float x1 = 0.5f * width - offsetX;
    const float y0 = -0.5f * height - offsetY;
    const float y1 = 0.5f * height - offsetY;
    // The absolute values keep the half-sizes from going negative when the rectangle has a
    // negative width or height.
    return AABB{Vector3f((x0 + x1) * 0.5f, (y0 + y1) * 0.5f, 0.0f),
                Vector3f(std::fabs(x1 - x0) * 0.5f, std::fabs(y1 - y0) * 0.5f, kBoundsHalfDepth)};
}

bool Sprite::GetTexelScale(float& scaleX, float& scaleY) const
{
    const Texture2D* texture = GetTexture();
    // On failure the outputs are left untouched, so callers have to test the result before using
    // them.
    if (texture == nullptr || texture->GetDataWidth() <= 0 || texture->GetDataHeight() <= 0)
        return false;
    scaleX = 1.0f / static_cast<float>(texture->GetDataWidth());
    scaleY = 1.0f / static_cast<float>(texture->GetDataHeight());
    return true;
}

Vector4f Sprite::GetOuterUV() const
{
    float scaleX = 0.0f, scaleY = 0.0f;
    if (!GetTexelScale(scaleX, scaleY))
        return kWholeTexture;
    const Rectf& rect = m_RD.m_TextureRect;
    return Vector4f(rect.x * scaleX, rect.y * scaleY, (rect.x + rect.width) * scaleX,
                    (rect.y + rect.height) * scaleY);
}

Vector4f Sprite::GetInnerUV() const
{
    float scaleX = 0.0f, scaleY = 0.0f;
    if (!GetTexelScale(scaleX, scaleY))
        return kWholeTexture;
    // The border counts from the sprite rectangle's edges; what of it falls
    // in the cut-away margins does not shrink the kept part.
    const Vector4f padding = GetPadding();
    // A left border of 10 over a margin of 4 takes 6 pixels off the kept part; a border of 3 lies
    // wholly in the margin and is held at 0, so the inner edge never moves outside the outer one.
    const float left = std::max(0.0f, m_Border.x - padding.x);
    const float bottom = std::max(0.0f, m_Border.y - padding.y);
    const float right = std::max(0.0f, m_Border.z - padding.z);
    const float top = std::max(0.0f, m_Border.w - padding.w);
    const Rectf& rect = m_RD.m_TextureRect;
    return Vector4f((rect.x + left) * scaleX, (rect.y + bottom) * scaleY, (rect.x + rect.width - right) * scaleX,
                    (rect.y + rect.height - top) * scaleY);
}

Vector4f Sprite::GetPadding() const
{
    const Vector2f& offset = m_RD.m_TextureRectOffset;
    const Rectf& kept = m_RD.m_TextureRect;
    // The far margins are what remains after the near margin and the kept size. In a rectangle 100
    // wide, an offset of 4 and a kept width of 90 leave 6 on the right.
    return Vector4f(offset.x, offset.y, m_Rect.width - (offset.x + kept.width),
                    m_Rect.height - (offset.y + kept.height));
}

void Sprite::GenerateOutline(int alphaThreshold, int holeFlags, SpriteOutlinePaths& paths, int extrude,
                             float detail) const
{
    // Only a negative value selects the sprite's own extrude; 0, which the collider constant uses,
    // is passed on as it is.
    if (extrude < 0)
        extrude = static_cast<int>(m_Extrude);
    // A pixels-per-unit that is not a positive number has no world size.
    if (!(m_PixelsToUnits > 0.0f) || !std::isfinite(m_PixelsToUnits))
        return;
    GenerateSpriteOutline(m_RD.m_Texture, m_Rect, m_Offset, alphaThreshold, holeFlags, extrude, kOutlineSimplifyRemoval,
                          paths, m_PixelsToUnits, detail);
}

uint32_t GetSpriteVertexChannelMask(uint32_t passChannelMask)
{
    // A pass mask of 0 gives 0x0D and one of 0x02 gives 0x0F. Other channels a pass asks for are
    // dropped.
    return (passChannelMask & kChannelsDrawnWhenRead) | kAlwaysDrawnChannels;
}

void MarkAllSpriteUVsDirty()
{
    // IDs are gathered first and each is looked up again, so one that no longer gives a live
    // sprite is skipped. Nothing is derived here; only the flag is set.
    InstanceIDList sprites;
    Object::FindAllDerivedObjectIDs(Sprite::kClassID, &sprites, false);
    for (int32_t instanceID : sprites)
    {
        if (auto* sprite = DynamicObjectCast<Sprite>(Object::IDToPointer(instanceID)))
            sprite->GetRenderData().m_UVsDirty = true;
    }
}

template <class TransferFunction> void SpriteVertex::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(kStoredVersion);
    transfer.Transfer(pos, "pos", kMetaCompoundMathType);
    // Version 1 data holds uv right after pos, so it has to be read to keep the following fields
    // in place.
    if (transfer.IsVersionOlderThan(kStoredVersion))
        transfer.Transfer(uv, "uv", kMetaCompoundMathType);
}

template <class TransferFunction>
void SpriteRenderData::Transfer(TransferFunction& transfer)
{
    TRANSFER_AS(m_Texture, "texture");
    TRANSFER_AS(m_Vertices, "vertices");
    TRANSFER_AS(m_Indices, "indices");
    // Indices are 16 bits wide, so three of them take 6 bytes; aligning here brings the fields
    // after them back to a boundary. The order of these calls is the stored layout.
    transfer.Align();
    TRANSFER_AS(m_TextureRect, "textureRect");
    transfer.Transfer(m_TextureRectOffset, "textureRectOffset", kMetaCompoundMathType);
    TRANSFER_AS(m_SettingsRaw, "settingsRaw");
    transfer.Transfer(m_UVTransform, "uvTransform", kMetaCompoundMathType);
}

template <class TransferFunction>
void Sprite::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_Rect);
    TRANSFER_WITH_FLAGS(m_Offset, kMetaCompoundMathType);
    TRANSFER_WITH_FLAGS(m_Border, kMetaCompoundMathType);
    TRANSFER(m_PixelsToUnits);
    TRANSFER(m_Extrude);
    // Carries the mesh and texture placement as one nested record. The render fence is runtime
    // state and is not transferred.
    TRANSFER(m_RD);
    transfer.Align();
}

IMPLEMENT_OBJECT_TRANSFERS(Sprite)
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(Sprite);
