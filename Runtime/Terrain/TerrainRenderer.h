// TerrainRenderer: one terrain's height grid drawn for one camera. A quad
// tree holds one node per patch and level; each frame the patches to draw
// are chosen by distance and a pixel-error budget, adjoining patches (also
// those of neighbouring terrains) are kept within one level so that the
// stitched index lists close every crack, and one short-lived patch
// renderer per drawn patch and material goes to the camera's queue. The
// renderer owns the patches' vertex buffers (released ones are reused) and
// the sixteen index buffers of the stitch masks.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/GfxDevice/DrawBuffersRange.h"
#include "Runtime/Numerics/Vector3.h"
#include "Runtime/Numerics/Vector4.h"
#include "Runtime/Objects/AABB.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Terrain/Heightmap.h"
#include "Runtime/Terrain/PatchIndices.h"

class Camera;
class IndexBuffer;
class Material;
class MeshVertexFormat;
class TerrainData;
class VertexBuffer;

enum QuadTreeNodeState : int32_t
{
    kQuadTreeNodeUnselected = 0,
    kQuadTreeNodeSplit = 1,
    kQuadTreeNodeDrawn = 2,
};

enum QuadTreeNodeFlags : uint8_t
{
    // Drawn with the splat materials; else with the base-map material.
    kQuadTreeNodeNear = 1 << 0,
    kQuadTreeNodeVerticesStale = 1 << 1,
    kQuadTreeNodeIndicesStale = 1 << 2,
};

// One patch at one level.
struct QuadTreeNode
{
    IndexBuffer* indexBuffer = nullptr;
    VertexBuffer* vertexBuffer = nullptr;
    int32_t vertexStride = 0;
    DrawBuffersRange drawRange;
    // Relative to the terrain's position: what the patch renderer is drawn with.
    AABB localBounds{};
    // The stitch mask last drawn with; -1 before the first draw.
    int32_t stitchMask = -1;
    float error = 1.0f;
    int32_t state = kQuadTreeNodeUnselected;
    int32_t previousState = kQuadTreeNodeUnselected;
    int32_t x = 0;
    int32_t y = 0;
    int32_t level = 0;
    // Moved by the terrain's position: what the distance test reads.
    AABB worldBounds{};
    uint8_t flags = 0;
};

// What the level selection reads of a camera.
struct TerrainLODView
{
    Vector3f position;
    // Vertical, in degrees.
    float fieldOfView = 60.0f;
    float nearClip = 0.3f;
    // The height of the camera's pixel rectangle.
    float pixelHeight = 1.0f;

    static TerrainLODView FromCamera(const Camera& camera);
};

// The per-frame draw settings the terrain hands over with the patches.
struct TerrainPatchDrawSettings
{
    int layer = 0;
    bool castShadows = false;
    int32_t reflectionProbeUsage = 0;
    // The instance ID of the probe anchor; 0 for none.
    int32_t probeAnchor = 0;
    const PPtr<Material>* splatMaterials = nullptr;
    int splatMaterialCount = 0;
    PPtr<Material> baseMapMaterial;
};

enum TerrainNeighborSide : int
{
    kTerrainNeighborTop = 0,
    kTerrainNeighborRight = 1,
    kTerrainNeighborBottom = 2,
    kTerrainNeighborLeft = 3,
};

class TerrainRenderer
{
public:
    static constexpr int kPatchVertexStride = 32;
    // Position, normal, first and second UVs (the second reads the first's floats).
    static constexpr uint32_t kPatchChannelMask = 27;

    TerrainRenderer(PPtr<TerrainData> terrainData, const Vector3f& position);
    // Gives back every vertex and index buffer to the device.
    ~TerrainRenderer();
    TerrainRenderer(const TerrainRenderer&) = delete;
    TerrainRenderer& operator=(const TerrainRenderer&) = delete;

    void SetNeighbors(TerrainRenderer* left, TerrainRenderer* top, TerrainRenderer* right, TerrainRenderer* bottom);
    TerrainRenderer* GetNeighbor(TerrainNeighborSide side) const { return m_Neighbors[side]; }

    // Marks every node's state for this frame. A maximum LOD below 0 allows
    // level 0; a pixel error that is not positive tolerates no error and
    // splits to the maximum level.
    void SelectLOD(const TerrainLODView& view, int maximumLOD, float pixelError, float baseMapDistance);
    void SelectLOD(const Camera& camera, int maximumLOD, float pixelError, float baseMapDistance);
    // Splits nodes until no drawn patch touches one more than a level
    // coarser, here and in the neighbours. After SelectLOD and SetNeighbors
    // of every terrain.
    void ConstrainNeighbourLevels();
    // Gives back the buffers of patches no longer drawn and queues the
    // drawn ones' patch renderers for the camera (the scene's queue without one).
    void CollectPatchRenderers(Camera* camera, const TerrainPatchDrawSettings& settings);

    // The heights changed: every node's error is read again and its vertices rebuilt.
    void RefreshPatchErrors();
    // The resolution changed: the nodes are built again.
    void RebuildQuadTree();
    // The device is going: every buffer is deleted and the nodes rebuild theirs on their next draw.
    void ReleaseBuffers();

    // The shared index buffer of the mask's low four bits with its index
    // count, built on first use; null when the device refuses one.
    IndexBuffer* GetPatchIndexBuffer(uint32_t mask, uint32_t& indexCount);
    // The patch's Heightmap::kPatchVertices vertices in a reused or new
    // buffer; null when the device refuses one.
    VertexBuffer* BuildPatchVertexBuffer(int x, int y, int level, int32_t& stride);
    void ReturnVertexBuffer(VertexBuffer* buffer);
    const MeshVertexFormat* GetVertexFormat();

    void SetLightmapIndex(int which, uint16_t index) { m_LightmapIndices[which] = index; }
    uint16_t GetLightmapIndex(int which) const { return m_LightmapIndices[which]; }
    void SetLightmapScaleOffset(int which, const Vector4f& scaleOffset) { m_LightmapScaleOffsets[which] = scaleOffset; }
    const Vector4f& GetLightmapScaleOffset(int which) const { return m_LightmapScaleOffsets[which]; }

    // The node of (x, y, level), reached across neighbours for addresses one
    // step outside; null for none.
    QuadTreeNode* FindNode(int x, int y, int level, TerrainRenderer** owner = nullptr);
    const std::vector<QuadTreeNode>& GetNodes() const { return m_Nodes; }
    int GetLevelCount() const { return m_Levels; }
    int GetMaximumLevel() const { return m_MaximumLevel; }
    float GetDistanceFactor() const { return m_DistanceFactor; }
    size_t GetFreeVertexBufferCount() const { return m_FreeVertexBuffers.size(); }
    PPtr<TerrainData> GetTerrainData() const { return m_TerrainData; }

private:
    const Heightmap* GetHeightmap() const;
    QuadTreeNode& Root() { return m_Nodes.back(); }
    QuadTreeNode& NodeAt(int x, int y, int level)
    {
        return m_Nodes[static_cast<size_t>(m_LevelStarts[level] + x + (y << (m_Levels - level)))];
    }
    QuadTreeNode& Child(const QuadTreeNode& node, int which);
    QuadTreeNode* SideNeighbor(const QuadTreeNode& node, int side, TerrainRenderer** owner);
    void BuildNodes();
    void SelectNode(QuadTreeNode& node);
    void DrawAtLevel(QuadTreeNode& node);
    void ResetDescendants(const QuadTreeNode& node);
    void ConstrainNode(QuadTreeNode& node);
    void ForceDraw(QuadTreeNode& node);
    void CollectNode(QuadTreeNode& node);
    void ClearFormerSubtree(const QuadTreeNode& node);
    void ReleaseNodeVertices(QuadTreeNode& node);
    void QueueNode(QuadTreeNode& node);
    void DeleteDeviceBuffers();

    TerrainRenderer* m_Neighbors[4] = {};
    HeightmapNeighbors m_HeightmapNeighbors;
    Vector3f m_Scale;
    std::vector<QuadTreeNode> m_Nodes;
    int32_t m_Levels = 0;
    // The index of each level's first node, so that lookups need no loop.
    int32_t m_LevelStarts[Heightmap::kMaxLevels + 1] = {};
    Vector3f m_Position;
    Vector3f m_CameraPosition;
    int32_t m_MaximumLevel = 0;
    float m_DistanceFactor = 0.0f;
    float m_SplatDistanceSquared = 0.0f;
    Camera* m_Camera = nullptr;
    TerrainPatchDrawSettings m_Settings;
    PPtr<TerrainData> m_TerrainData;
    Vector4f m_LightmapScaleOffsets[2] = {Vector4f(1.0f, 1.0f, 0.0f, 0.0f), Vector4f(1.0f, 1.0f, 0.0f, 0.0f)};
    uint16_t m_LightmapIndices[2] = {0xFFFF, 0xFFFF};
    std::vector<VertexBuffer*> m_FreeVertexBuffers;
    struct MaskIndexBuffer
    {
        uint32_t indexCount = 0;
        IndexBuffer* buffer = nullptr;
    };
    MaskIndexBuffer m_IndexBuffers[kPatchStitchMasks];
    const MeshVertexFormat* m_VertexFormat = nullptr;
};
