// Sprite: a named asset cutting a rectangle out of a texture, with its pivot,
// pixels-per-unit, bounds and nine-slice border, and the render data that
// carries its mesh (positions around the pivot, triangles) and places its
// pixels in a (possibly packed) texture, from which the vertices' texture
// coordinates, its outer and inner texture rectangles and its padding follow.
// Its opaque pixels also trace into outline paths for 2D polygon colliders.
#pragma once
#include <cstdint>
#include <vector>

#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Numerics/Rect.h"
#include "Runtime/Numerics/Vector2.h"
#include "Runtime/Numerics/Vector3.h"
#include "Runtime/Numerics/Vector4.h"
#include "Runtime/Objects/AABB.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Textures/Texture.h"

// One vertex of a sprite's mesh: world units around the pivot, and the
// texture coordinates derived from them.
struct SpriteVertex
{
    // Version 1 stored the texture coordinates as well.
    static constexpr int16_t kStoredVersion = 2;

    Vector3f pos{0.0f, 0.0f, 0.0f};
    Vector2f uv{0.0f, 0.0f};

    static const char* GetTypeString() { return "SpriteVertex"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

// Where a sprite's pixels sit in the texture it is drawn from, and its mesh.
struct SpriteRenderData
{
    // The lowest two bits of the settings give the packing mode. A tightly
    // packed sprite keeps only its outline's pixels, so its texture
    // rectangle does not describe it.
    static constexpr uint32_t kPackingModeMask = 3u;
    static constexpr uint32_t kPackingModeTight = 1u;

    PPtr<Texture2D> m_Texture;
    std::vector<SpriteVertex> m_Vertices;
    // Three per triangle, into m_Vertices.
    std::vector<uint16_t> m_Indices;
    // The kept part of the sprite's rectangle, in texture pixels.
    Rectf m_TextureRect;
    // Where the kept part starts inside the sprite's rectangle, in pixels.
    Vector2f m_TextureRectOffset{0.0f, 0.0f};
    uint32_t m_SettingsRaw = 0;
    // A vertex position to texture pixels: x * (x) + (y), y * (z) + (w).
    Vector4f m_UVTransform{1.0f, 0.0f, 1.0f, 0.0f};
    // Set while the vertices' uv still have to be derived; not stored.
    bool m_UVsDirty = true;

    bool IsPackedTight() const { return (m_SettingsRaw & kPackingModeMask) == kPackingModeTight; }
    // Derives every vertex's uv from its position through the texture's
    // device size, when dirty or forced. Without a texture, or while it has
    // no device size, the coordinates stay dirty for a later call.
    void UpdateUVs(bool force);
    // Main thread: loads the texture when it is not loaded yet.
    Texture2D* GetTexture() const;

    static const char* GetTypeString() { return "SpriteRenderData"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// One outline path: pixel-exact points in world units around the pivot.
using SpriteOutlinePath = DynamicArray<Vector2f>;
using SpriteOutlinePaths = std::vector<SpriteOutlinePath>;

// The tight mesh an outline triangulates into, in the paths' units.
struct SpriteOutlineMesh
{
    std::vector<Vector2f> vertices;
    std::vector<int32_t> indices;
};

class Sprite : public NamedObject
{
    DECLARE_OBJECT_CLASS(Sprite, NamedObject, 213, false)
public:
    // What a 2D polygon collider asks for when it takes a sprite's shape.
    static constexpr int kColliderAlphaThreshold = 200;
    static constexpr int kColliderHoleFlags = 1;
    static constexpr int kColliderExtrude = 0;
    static constexpr float kColliderDetail = 0.25f;

    Sprite(MemLabelIdentifier label, ObjectCreationMode mode) : NamedObject(label, mode) {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Refuses render data whose indices leave the vertices or do not make
    // whole triangles, then derives the texture coordinates.
    void AwakeFromLoad(int awakeMode) override;
    void CleanupBeforeDestroy() override;

    const Rectf& GetRect() const { return m_Rect; }
    const Vector2f& GetOffset() const { return m_Offset; }
    float GetPixelsToUnits() const { return m_PixelsToUnits; }
    uint32_t GetExtrude() const { return m_Extrude; }
    // Nine-slice widths in pixels: x left, y bottom, z right, w top.
    const Vector4f& GetBorder() const { return m_Border; }
    const SpriteRenderData& GetRenderData() const { return m_RD; }
    SpriteRenderData& GetRenderData() { return m_RD; }
    void SetRect(const Rectf& rect) { m_Rect = rect; }
    void SetOffset(const Vector2f& offset) { m_Offset = offset; }
    void SetPixelsToUnits(float pixelsToUnits) { m_PixelsToUnits = pixelsToUnits; }
    void SetExtrude(uint32_t extrude) { m_Extrude = extrude; }
    void SetBorder(const Vector4f& border) { m_Border = border; }
    void SetRenderData(const SpriteRenderData& renderData) { m_RD = renderData; }

    // Around the pivot, in world units; 0.1 deep either side in z. A
    // pixels-per-unit that is not a positive number gives the zero box.
    AABB GetBounds() const;

    // The texture, null when there is none or it is not loaded.
    Texture2D* GetTexture() const { return m_RD.GetTexture(); }
    // The texture rectangle in texture coordinates (xMin, yMin, xMax, yMax);
    // (0, 0, 1, 1) without a texture or one without an image.
    Vector4f GetOuterUV() const;
    // The same rectangle less the part of the border that lies inside it.
    Vector4f GetInnerUV() const;
    // The sprite rectangle's margins around the kept part, in pixels
    // (left, bottom, right, top).
    Vector4f GetPadding() const;

    // The outline of the pixels whose alpha is above the threshold, in world
    // units around the pivot (bit 0 of holeFlags keeps holes; a negative
    // extrude takes the sprite's own; detail 0..1, negative for automatic).
    // Paths stay as they were when there is no outline to make.
    void GenerateOutline(int alphaThreshold, int holeFlags, SpriteOutlinePaths& paths, int extrude, float detail) const;

    // The sprite renderer's batched draw records the device's next CPU
    // fence, which destroying the sprite waits for.
    void SetRenderFence(uint32_t fence)
    {
        m_RenderFence = fence;
        m_HasRenderFence = true;
    }
    bool HasRenderFence() const { return m_HasRenderFence; }
    uint32_t GetRenderFence() const { return m_RenderFence; }
    void WaitOnRenderFence();

private:
    // Texture pixels to texture coordinates; false without a usable texture.
    bool GetTexelScale(float& scaleX, float& scaleY) const;
    void RefuseBrokenRenderData();

    Rectf m_Rect;
    // The pivot's offset from the rectangle's centre, in pixels.
    Vector2f m_Offset{0.0f, 0.0f};
    Vector4f m_Border{0.0f, 0.0f, 0.0f, 0.0f};
    SpriteRenderData m_RD;
    float m_PixelsToUnits = 100.0f;
    // How many pixels an outline grows beyond the opaque ones.
    uint32_t m_Extrude = 0;
    uint32_t m_RenderFence = 0;
    bool m_HasRenderFence = false;
};

// The pixel columns x0..x1 and rows y0..y1 (ends excluded) a rectangle
// covers, clipped to the texture; true (failed) when it starts before the
// texture or ends more than one pixel beyond it.
bool CalculateSpritePixelRect(int textureWidth, int textureHeight, const Rectf& rect, int& x0, int& y0, int& x1,
                              int& y1);

// The simplification amount a detail asks for (1 - detail held in 0..1; a
// negative detail asks for automatic simplification) and the dilation an
// extrude asks for (0 taken as 1, at most 32).
float GetSpriteOutlineAmount(float detail);
int GetSpriteOutlineDilation(int extrude);

// The outline behind Sprite::GenerateOutline, for any texture rectangle and
// pivot offset. Optionally also the paths' tight mesh and their bounds (in
// the paths' units) and the uv transform that maps the paths' units to the
// texture's pixels.
void GenerateSpriteOutline(const PPtr<Texture2D>& texture, const Rectf& rect, const Vector2f& pivotOffset,
                           int alphaThreshold, int holeFlags, int extrude, int mode, SpriteOutlinePaths& paths,
                           float pixelsToUnits, float detail, SpriteOutlineMesh* mesh = nullptr,
                           Rectf* bounds = nullptr, Vector4f* uvTransform = nullptr);

// The vertex channels a sprite is drawn with under a pass reading
// `passChannelMask`: position, colour and the first texture coordinate
// always, normal and tangent only when the pass reads them.
uint32_t GetSpriteVertexChannelMask(uint32_t passChannelMask);

// Marks every live sprite's texture coordinates for derivation at its next
// awake, after textures were reloaded at another size.
void MarkAllSpriteUVsDirty();
