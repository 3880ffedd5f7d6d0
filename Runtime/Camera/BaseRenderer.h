// BaseRenderer: the render-queue side of everything that draws as a node of
// the renderer scene: lightmap data, shadow and probe settings, the cached
// world matrix and bounds, the custom property block and the sort key, and
// the draws the batch renderer asks of it (one subset, or a batch of its
// kind). Component renderers (Renderer) fill it in; culling and drawing read it.
#pragma once

#include <cstdint>

#include "Runtime/Numerics/Matrix4x4.h"
#include "Runtime/Numerics/Vector4.h"
#include "Runtime/Objects/AABB.h"
#include "Runtime/Serialize/PPtr.h"

class BaseRenderer;
class Material;
class ShaderPropertyBlock;
struct MeshBatchRun;
struct VertexChannelMap;
class Transform;
struct EnlightenRendererInformation;
struct VertexChannelMap;
namespace Moxel
{
class GameObject;
}  // namespace Moxel

// A stored lightmap index meaning "no lightmap".
constexpr uint16_t kNoLightmapIndex = 0xFFFF;
// The largest index a renderer stores.
constexpr int kMaxLightmapIndex = 65535;
// The sort key of sorting layer value 0 and sorting order 0.
constexpr uint32_t kDefaultRendererSortKey = 0x80008000u;

// A copy of a renderer's placement, taken after culling so the render loops
// read it from contiguous memory.
struct TransformInfo
{
    Matrix4x4f worldMatrix;
    AABB worldAABB{};
    AABB localAABB{};
    uint8_t transformType = 0;
};

// One draw a batch holds: a renderer's subset with its world matrix.
struct BatchInstanceData
{
    Matrix4x4f worldMatrix;
    BaseRenderer* renderer = nullptr;
    int subsetIndex = 0;
    uint8_t transformType = 0;
};

class BaseRenderer
{
public:
    explicit BaseRenderer(uint8_t rendererType);
    BaseRenderer(const BaseRenderer&) = delete;
    BaseRenderer& operator=(const BaseRenderer&) = delete;
    virtual ~BaseRenderer();

    // Draws one subset with the pass's channel binding; the device's world
    // matrix is set. Renderers that draw nothing keep the base's.
    virtual void Render(int /*subsetIndex*/, const VertexChannelMap& /*channels*/) {}
    // Whether this renderer's draws may be merged with others of its kind.
    virtual bool CanDynamicBatch() const { return false; }
    // Draws the batch's instances (all of this renderer's kind) together.
    virtual void RenderMultiple(const BatchInstanceData* /*instances*/, int /*count*/, bool /*dynamicBatching*/,
                                const VertexChannelMap& /*channels*/)
    {}
    // The game object whose components hear the renderer's messages; null
    // for renderers without one.
    virtual Moxel::GameObject* GetRendererGameObject() const { return nullptr; }

    // Culling's visibility changes.
    virtual void RendererBecameVisible() {}
    virtual void RendererBecameInvisible() {}
    virtual int GetLayer() const = 0;
    virtual int GetMaterialCount() const = 0;
    virtual PPtr<Material> GetMaterial(int index) const = 0;
    virtual int GetSubsetIndex(int index) const = 0;
    // Refreshes the world matrix and bounds from the renderer's transform.
    virtual void UpdateTransformInfo() = 0;
    // The scene moved this renderer's node to another index.
    virtual void SetSceneHandle(int handle) = 0;
    // Whether the renderer's own realtime lightmap scale-offset applies
    // within the GI system that the information describes.
    virtual bool HasRealtimeLightmapInSystem(const EnlightenRendererInformation& /*information*/) const
    {
        return false;
    }

    // Its x is taken off the renderer's sort distance.
    virtual Vector4f GetSortingFudge() const { return Vector4f(0.0f, 0.0f, 0.0f, 0.0f); }
    // Orders draws at one distance; 0 but for the distance-sorted transient renderers.
    virtual int GetDistanceSortingOrder() const { return 0; }

    // The render queue's sort keys: the mesh of a static batch, the mesh drawn; 0 for none.
    virtual uint32_t GetStaticBatchMeshID() const { return 0; }
    virtual uint32_t GetMeshID() const { return 0; }

    // Runs UpdateTransformInfo when either dirty flag is set, then clears both.
    const AABB& GetWorldAABB();
    const AABB& GetLocalAABB() const { return m_LocalAABB; }
    const Matrix4x4f& GetWorldMatrix() const { return m_WorldMatrix; }
    uint8_t GetTransformType() const { return m_TransformType; }
    TransformInfo GetTransformInfo() const { return {m_WorldMatrix, m_WorldAABB, m_LocalAABB, m_TransformType}; }
    // Asks the processor for the lines GetWorldAABB and GetTransformInfo read.
    void PrefetchTransformInfo() const
    {
        constexpr size_t kCacheLine = 64;
        const char* end = reinterpret_cast<const char*>(&m_LocalAABB + 1);
        for (const char* at = reinterpret_cast<const char*>(&m_TransformDirty); at < end; at += kCacheLine)
            __builtin_prefetch(at);
        __builtin_prefetch(end - 1);
    }
    bool IsTransformDirty() const { return m_TransformDirty; }
    bool IsBoundsDirty() const { return m_BoundsDirty; }

    uint8_t GetRendererType() const { return m_RendererType; }
    // -1 for the stored "none".
    int GetLightmapIndex() const { return ReadLightmapIndex(m_LightmapIndex); }
    int GetRealtimeLightmapIndex() const { return ReadLightmapIndex(m_RealtimeLightmapIndex); }
    // The stored 16-bit values.
    uint16_t GetLightmapIndexInt() const { return m_LightmapIndex; }
    uint16_t GetRealtimeLightmapIndexInt() const { return m_RealtimeLightmapIndex; }
    // which: 0 static, 1 dynamic. -1 and every other negative index store
    // "none"; 0 to 65535 are stored as given; a larger index stores "none"
    // and logs an error naming the renderer.
    void SetLightmapIndexInt(int index, int which);
    const Vector4f& GetLightmapST() const { return m_LightmapST; }
    void SetLightmapST(const Vector4f& scaleOffset) { m_LightmapST = scaleOffset; }
    const Vector4f& GetRealtimeLightmapST() const { return m_RealtimeLightmapST; }
    void SetRealtimeLightmapST(const Vector4f& scaleOffset) { m_RealtimeLightmapST = scaleOffset; }

    uint8_t GetCastShadows() const { return m_CastShadows; }
    void SetCastShadows(uint8_t mode) { m_CastShadows = mode; }
    bool GetReceiveShadows() const { return m_ReceiveShadows; }
    void SetReceiveShadows(bool receive) { m_ReceiveShadows = receive; }
    bool IsVisibleInScene() const { return m_IsVisibleInScene; }
    int32_t GetReflectionProbeUsage() const { return m_ReflectionProbeUsage; }
    void SetReflectionProbeUsage(int32_t usage) { m_ReflectionProbeUsage = usage; }
    int32_t GetLightProbeUsage() const { return m_LightProbeUsage; }
    void SetLightProbeUsage(int32_t usage) { m_LightProbeUsage = usage; }
    // Usage 1: the tetrahedron the last probe search ended in; usage 2: the probe.
    int32_t GetLightProbeIndex() const { return m_LightProbeIndex; }
    void SetLightProbeIndex(int32_t index) { m_LightProbeIndex = index; }
    int32_t GetProbeAnchorInstanceID() const { return m_ProbeAnchor.GetInstanceID(); }
    void SetProbeAnchor(int32_t instanceID) { m_ProbeAnchor.SetInstanceID(instanceID); }
    uint32_t GetSortKey() const { return m_SortKey; }
    // Null until the renderer is first asked for one.
    const ShaderPropertyBlock* GetCustomProperties() const { return m_CustomProperties; }

protected:
    // The object the renderer's errors name; none in the base.
    virtual int32_t GetLogInstanceID() const { return 0; }
    static int ReadLightmapIndex(uint16_t stored) { return stored == kNoLightmapIndex ? -1 : stored; }

    Vector4f m_LightmapST{1.0f, 1.0f, 0.0f, 0.0f};
    Vector4f m_RealtimeLightmapST{1.0f, 1.0f, 0.0f, 0.0f};
    uint16_t m_LightmapIndex = kNoLightmapIndex;
    uint16_t m_RealtimeLightmapIndex = kNoLightmapIndex;
    uint8_t m_RendererType;
    uint8_t m_CastShadows = 1;
    bool m_ReceiveShadows = true;
    bool m_IsVisibleInScene = false;
    int32_t m_ReflectionProbeUsage = 0;
    bool m_TransformDirty = true;
    bool m_BoundsDirty = true;
    uint8_t m_TransformType = 0;
    Matrix4x4f m_WorldMatrix;
    AABB m_WorldAABB{};
    AABB m_LocalAABB{};
    // Owned; freed with the renderer.
    ShaderPropertyBlock* m_CustomProperties = nullptr;
    uint32_t m_SortKey = kDefaultRendererSortKey;
    int32_t m_LightProbeUsage = 0;
    int32_t m_LightProbeIndex = -1;
    PPtr<Transform> m_ProbeAnchor;
};
