// The terrain's quad tree: level selection, the one-level constraint across
// terrains, the patch renderers of a frame and the patch buffers.
#include "Runtime/Terrain/TerrainRenderer.h"

#include <array>
#include <cmath>
#include <limits>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Core/Assert.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VertexFormat/MeshGeometry.h"
#include "Runtime/Numerics/Matrix4x4.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Support/Stripifier.h"
#include "Runtime/Terrain/QuadTreeNodeRenderer.h"
#include "Runtime/Terrain/TerrainData.h"

// Copies the few camera values the selection needs, so SelectLOD can also run on a hand-filled
// view without a camera.
TerrainLODView TerrainLODView::FromCamera(const Camera& camera)
{
    TerrainLODView view;
    view.position = camera.GetPosition();
    view.fieldOfView = camera.GetFov();
    view.nearClip = camera.GetNear();
    view.pixelHeight = static_cast<float>(camera.GetTargetPixelRect().height);
    return view;
}

// BuildNodes reads both members, so they have to be set before it runs. An asset that does not
// resolve leaves the renderer without nodes, and the per-frame calls then do nothing.
TerrainRenderer::TerrainRenderer(PPtr<TerrainData> terrainData, const Vector3f& position)
    : m_Position(position), m_TerrainData(terrainData)
{
    BuildNodes();
}

TerrainRenderer::~TerrainRenderer() { DeleteDeviceBuffers(); }

// Resolves the asset by its ID on each call instead of keeping a pointer, so a destroyed asset
// yields null. Callers have to test for that.
const Heightmap* TerrainRenderer::GetHeightmap() const
{
    const auto* data = DynamicObjectCast<TerrainData>(InstanceIDToObject(m_TerrainData.GetInstanceID()));
    return data != nullptr ? &data->GetHeightmap() : nullptr;
}

// Lays the nodes out level by level, from the finest level 0 to the single root at m_Levels. With
// m_Levels = 2 the sides are 4, 2 and 1, which makes 16 + 4 + 1 = 21 nodes with the root last,
// where Root() takes it. Clearing the vector drops the nodes' buffer pointers, so a caller has to
// return those buffers beforehand.
void TerrainRenderer::BuildNodes()
{
    const Heightmap* heightmap = GetHeightmap();
    m_Nodes.clear();
    m_Scale = heightmap != nullptr ? heightmap->GetScale() : Vector3f(1.0f, 1.0f, 1.0f);
    // A heightmap without samples has no patches; its levels are meaningless.
    const bool hasPatches = heightmap != nullptr && !heightmap->GetHeights().empty();
    m_Levels = hasPatches ? std::clamp(heightmap->GetLevels(), 0, Heightmap::kMaxLevels) : 0;
    if (!hasPatches)
        return;
    m_Nodes.resize(static_cast<size_t>(Heightmap::PatchCountForLevels(m_Levels)));
    for (int level = 0; level <= m_Levels; ++level)
    {
        // NodeAt adds x and y to this start, so it must be set before the level's nodes are
        // addressed.
        m_LevelStarts[level] = Heightmap::PatchIndexForLevels(0, 0, level, m_Levels);
        const int side = 1 << (m_Levels - level);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
            {
                QuadTreeNode& node = NodeAt(x, y, level);
                node = QuadTreeNode{};
                node.x = x;
                node.y = y;
                node.level = level;
                node.error = heightmap->GetPatchError(x, y, level);
                node.worldBounds = heightmap->GetPatchBounds(x, y, level);
                // The heightmap's bounds are relative to the terrain, while the camera distance is
                // measured in world space.
                node.worldBounds.center += m_Position;
            }
    }
}

// Links one way only: each neighbour needs its own call to point back here. The heightmap is
// resolved now, and the links point into the neighbour's own member, so the call has to be
// repeated when a neighbour is destroyed or its asset changes. A neighbour without a heightmap
// keeps its place in m_Neighbors but clears both heightmap pointers.
void TerrainRenderer::SetNeighbors(TerrainRenderer* left, TerrainRenderer* top, TerrainRenderer* right,
                                   TerrainRenderer* bottom)
{
    m_Neighbors[kTerrainNeighborTop] = top;
    m_Neighbors[kTerrainNeighborRight] = right;
    m_Neighbors[kTerrainNeighborBottom] = bottom;
    m_Neighbors[kTerrainNeighborLeft] = left;
    const auto link = [](TerrainRenderer* neighbor, const Heightmap*& heightmap, const HeightmapNeighbors*& links) {
        heightmap = neighbor != nullptr ? neighbor->GetHeightmap() : nullptr;
        links = heightmap != nullptr ? &neighbor->m_HeightmapNeighbors : nullptr;
    };
    link(left, m_HeightmapNeighbors.left, m_HeightmapNeighbors.leftLinks);
    link(right, m_HeightmapNeighbors.right, m_HeightmapNeighbors.rightLinks);
    link(top, m_HeightmapNeighbors.top, m_HeightmapNeighbors.topLinks);
    link(bottom, m_HeightmapNeighbors.bottom, m_HeightmapNeighbors.bottomLinks);
}

// Walks from terrain to terrain until the address falls inside one, rewriting the coordinate that
// was outside. With a side of 4, (-1, 2) becomes (3, 2) in the left neighbour. Only one step
// outside is understood; -2 gives null. The owner is written only when a node is found.
QuadTreeNode* TerrainRenderer::FindNode(int x, int y, int level, TerrainRenderer** owner)
{
    TerrainRenderer* renderer = this;
    // A diagonal address takes two links; the third step finds it or nothing.
    for (int step = 0; step < 3 && renderer != nullptr; ++step)
    {
        // Tested again for each terrain reached, since a neighbour may have fewer levels or no
        // nodes.
        if (level < 0 || level > renderer->m_Levels || renderer->m_Nodes.empty())
            return nullptr;
        const int side = 1 << (renderer->m_Levels - level);
        if (x >= 0 && x < side && y >= 0 && y < side)
        {
            if (owner != nullptr)
                *owner = renderer;
            return &renderer->NodeAt(x, y, level);
        }
        if (x == -1)
        {
            renderer = renderer->m_Neighbors[kTerrainNeighborLeft];
            x = side - 1;
        }
        else if (x == side)
        {
            renderer = renderer->m_Neighbors[kTerrainNeighborRight];
            x = 0;
        }
        else if (y == side)
        {
            renderer = renderer->m_Neighbors[kTerrainNeighborTop];
            y = 0;
        }
        else if (y == -1)
        {
            renderer = renderer->m_Neighbors[kTerrainNeighborBottom];
            y = side - 1;
        }
        else
            return nullptr;
    }
    return nullptr;
}

// Bit 0 of which selects the x half and bit 1 the y half. Child 3 of node (1, 2) at level 1 is (3,
// 5) at level 0.
QuadTreeNode& TerrainRenderer::Child(const QuadTreeNode& node, int which)
{
    MOXEL_ASSERT(node.level > 0 && which >= 0 && which < 4);
    return NodeAt(2 * node.x + (which & 1), 2 * node.y + (which >> 1), node.level - 1);
}

QuadTreeNode* TerrainRenderer::SideNeighbor(const QuadTreeNode& node, int side, TerrainRenderer** owner)
{
    // The order is left, right, +y, -y, and it also gives the bits of the stitch mask in
    // CollectNode. It differs from the order of TerrainNeighborSide, so the two must not be mixed.
    static constexpr int kStepX[4] = {-1, 1, 0, 0};
    static constexpr int kStepY[4] = {0, 0, 1, -1};
    return FindNode(node.x + kStepX[side], node.y + kStepY[side], node.level, owner);
}

void TerrainRenderer::SelectLOD(const Camera& camera, int maximumLOD, float pixelError, float baseMapDistance)
{
    SelectLOD(TerrainLODView::FromCamera(camera), maximumLOD, pixelError, baseMapDistance);
}

void TerrainRenderer::SelectLOD(const TerrainLODView& view, int maximumLOD, float pixelError, float baseMapDistance)
{
    // Levels count upwards from the finest, so this is the finest level the selection may reach. A
    // value above m_Levels is cut to the root's level and draws the whole terrain as one patch.
    m_MaximumLevel = maximumLOD >= 0 ? std::min(m_Levels, maximumLOD) : 0;
    // Despite its name this holds the tangent of half the field of view, with the degrees
    // converted to radians.
    const float halfAngle = std::tan(view.fieldOfView * 0.5f / 360.0f * 2.0f * 3.1415927f);
    // Gives the distance per unit of height error at which that error fills the pixel budget. With
    // 90 degrees, 1000 pixels and a budget of 5, the tangent is 1 and the factor is 1 / (10 /
    // 1000) = 100, so a patch with an error of 0.5 may be drawn from 50 units away. A near clip of
    // 0 gives NaN, which is caught below.
    m_DistanceFactor = view.nearClip / std::fabs(view.nearClip * halfAngle) / ((2.0f * pixelError) / view.pixelHeight);
    // No budget (or one that is not a number) tolerates no error at all.
    if (!(pixelError > 0.0f) || std::isnan(m_DistanceFactor))
        m_DistanceFactor = std::numeric_limits<float>::infinity();
    m_CameraPosition = view.position;
    m_SplatDistanceSquared = baseMapDistance * baseMapDistance;
    if (!m_Nodes.empty())
        SelectNode(Root());
}

// Descends from the root and stops at the first node that is far enough away for its error or has
// reached the finest level allowed. Each branch therefore ends in exactly one drawn node below
// split ones.
void TerrainRenderer::SelectNode(QuadTreeNode& node)
{
    const float distanceSquared = SqrDistancePointAABB(m_CameraPosition, node.worldBounds);
    float allowed = m_DistanceFactor * node.error;
    // An infinite factor times a flat patch's zero error: the budget is zero.
    if (std::isnan(allowed))
        allowed = std::numeric_limits<float>::infinity();
    // Compares squares to avoid a square root. An infinite allowance is never exceeded, so such a
    // node splits until the level test stops it.
    if (node.level <= m_MaximumLevel || distanceSquared > allowed * allowed)
    {
        DrawAtLevel(node);
        ResetDescendants(node);
        return;
    }
    node.state = kQuadTreeNodeSplit;
    for (int which = 0; which < 4; ++which)
        SelectNode(Child(node, which));
}

// The near flag is written both ways because flags persist between frames. The test is strict, so
// a base map distance of 0 leaves no patch near, not even one that contains the camera.
void TerrainRenderer::DrawAtLevel(QuadTreeNode& node)
{
    node.state = kQuadTreeNodeDrawn;
    const float distanceSquared = SqrDistancePointAABB(m_CameraPosition, node.worldBounds);
    if (distanceSquared < m_SplatDistanceSquared)
        node.flags |= kQuadTreeNodeNear;
    else
        node.flags &= static_cast<uint8_t>(~kQuadTreeNodeNear);
}

// Clears what an earlier frame selected below a node that is now drawn. It can stop at an
// unselected child, because nothing below an unselected node is ever selected.
void TerrainRenderer::ResetDescendants(const QuadTreeNode& node)
{
    if (node.level == 0)
        return;
    for (int which = 0; which < 4; ++which)
    {
        QuadTreeNode& child = Child(node, which);
        if (child.state == kQuadTreeNodeUnselected)
            continue;
        child.state = kQuadTreeNodeUnselected;
        ResetDescendants(child);
    }
}

void TerrainRenderer::ConstrainNeighbourLevels()
{
    if (!m_Nodes.empty())
        ConstrainNode(Root());
}

// For a drawn node, an unselected neighbour at the same level means that the ground there is drawn
// coarser. If the neighbour's parent is drawn, the difference is one level and can be stitched. If
// the parent is unselected too, the difference is at least two, and the parent is forced to be
// drawn.
void TerrainRenderer::ConstrainNode(QuadTreeNode& node)
{
    if (node.state == kQuadTreeNodeUnselected)
        return;
    if (node.state == kQuadTreeNodeSplit)
    {
        for (int which = 0; which < 4; ++which)
            ConstrainNode(Child(node, which));
        return;
    }
    for (int side = 0; side < 4; ++side)
    {
        TerrainRenderer* owner = nullptr;
        const QuadTreeNode* neighbor = SideNeighbor(node, side, &owner);
        // A selected neighbour is equally fine or finer and needs nothing from this side. A root
        // has no parent to force.
        if (neighbor == nullptr || neighbor->state != kQuadTreeNodeUnselected || neighbor->level == owner->m_Levels)
            continue;
        // Looked up through the owner, since the neighbour's coordinates belong to that terrain's
        // grid.
        QuadTreeNode* parent = owner->FindNode(neighbor->x / 2, neighbor->y / 2, neighbor->level + 1);
        if (parent != nullptr && parent->state == kQuadTreeNodeUnselected)
            owner->ForceDraw(*parent);
    }
}

// Makes the node drawn by splitting the drawn ancestor that covers it, one level at a time. If
// level 3 is drawn and a level 1 node is wanted, the recursion first splits level 3 into level 2
// nodes, then the right one of those into level 1. The siblings are drawn as well, since a split
// node must be covered by all four children.
void TerrainRenderer::ForceDraw(QuadTreeNode& node)
{
    if (node.level >= m_Levels)
        return;
    QuadTreeNode& parent = *FindNode(node.x / 2, node.y / 2, node.level + 1);
    if (parent.state == kQuadTreeNodeUnselected)
        ForceDraw(parent);
    if (parent.state != kQuadTreeNodeDrawn)
        return;
    for (int which = 0; which < 4; ++which)
    {
        QuadTreeNode& child = Child(parent, which);
        DrawAtLevel(child);
        ResetDescendants(child);
    }
    // The new, finer patches may now lie two levels from their own neighbours, so the constraint
    // spreads from here. It ends because each further forced node lies one level higher, and the
    // root is never forced.
    for (int which = 0; which < 4; ++which)
        ConstrainNode(Child(parent, which));
    parent.state = kQuadTreeNodeSplit;
}

void TerrainRenderer::CollectPatchRenderers(Camera* camera, const TerrainPatchDrawSettings& settings)
{
    m_Camera = camera;
    m_Settings = settings;
    if (!m_Nodes.empty())
        CollectNode(Root());
}

// Compares each node's state with that of the last collected frame to decide which buffers to
// renew or give back. The masks read the neighbours' current states, so every linked terrain
// should have finished its constraint pass first.
void TerrainRenderer::CollectNode(QuadTreeNode& node)
{
    if (node.state == kQuadTreeNodeDrawn)
    {
        // A patch that was not drawn last time has no current vertices. One with infinite error is
        // refilled on each collected frame.
        if (node.previousState != kQuadTreeNodeDrawn || node.error == std::numeric_limits<float>::infinity())
        {
            if (const Heightmap* heightmap = GetHeightmap())
                node.localBounds = heightmap->GetPatchBounds(node.x, node.y, node.level);
            node.flags |= kQuadTreeNodeVerticesStale;
        }
        int32_t mask = 0;
        for (int side = 0; side < 4; ++side)
        {
            const QuadTreeNode* neighbor = SideNeighbor(node, side, nullptr);
            // A set bit means that this side needs no stitching: the neighbour is equally fine,
            // finer or absent. A clear bit means a coarser neighbour. With only the right side
            // coarser, the mask is 15 - 2 = 13.
            if (neighbor == nullptr || neighbor->state != kQuadTreeNodeUnselected)
                mask |= 1 << side;
        }
        if (mask != node.stitchMask)
        {
            node.stitchMask = mask;
            node.flags |= kQuadTreeNodeIndicesStale;
        }
        QueueNode(node);
        // The walk does not go below a drawn node, so the buffers of its formerly drawn
        // descendants have to be given back here.
        if (node.previousState == kQuadTreeNodeSplit)
            ClearFormerSubtree(node);
    }
    else if (node.state == kQuadTreeNodeSplit)
    {
        if (node.previousState == kQuadTreeNodeDrawn)
            ReleaseNodeVertices(node);
        for (int which = 0; which < 4; ++which)
            CollectNode(Child(node, which));
    }
    else if (node.previousState == kQuadTreeNodeDrawn)
        ReleaseNodeVertices(node);
    else if (node.previousState == kQuadTreeNodeSplit)
        ClearFormerSubtree(node);
    node.previousState = node.state;
}

// Follows previousState, not state, because the selection has already reset the latter. Setting it
// to unselected makes these patches count as newly drawn when they return.
void TerrainRenderer::ClearFormerSubtree(const QuadTreeNode& node)
{
    if (node.level == 0)
        return;
    for (int which = 0; which < 4; ++which)
    {
        QuadTreeNode& child = Child(node, which);
        if (child.previousState == kQuadTreeNodeSplit)
            ClearFormerSubtree(child);
        else if (child.previousState == kQuadTreeNodeDrawn)
            ReleaseNodeVertices(child);
        child.previousState = kQuadTreeNodeUnselected;
    }
}

// The vertex buffer goes to the free list, not to the device, so another patch can take it over.
// The index buffer is shared between patches and belongs to m_IndexBuffers, so only the pointer is
// dropped.
void TerrainRenderer::ReleaseNodeVertices(QuadTreeNode& node)
{
    if (node.vertexBuffer != nullptr)
        ReturnVertexBuffer(node.vertexBuffer);
    node.vertexBuffer = nullptr;
    node.indexBuffer = nullptr;
    node.vertexStride = 0;
    node.flags &= static_cast<uint8_t>(~(kQuadTreeNodeVerticesStale | kQuadTreeNodeIndicesStale));
}

void TerrainRenderer::QueueNode(QuadTreeNode& node)
{
    Matrix4x4f matrix;
    // Only a translation: terrains are not rotated or scaled, and localBounds is relative to the
    // same position.
    matrix.SetTranslate(m_Position);
    const auto queue = [&](PPtr<Material> material) {
        auto* renderer = new QuadTreeNodeRenderer();
        renderer->Initialize(matrix, node.localBounds, material, m_Settings.layer,
                             static_cast<uint8_t>(m_Settings.castShadows ? 2 : 0), true);
        // Hands over the node's address, which stays valid only until BuildNodes next rebuilds
        // m_Nodes.
        renderer->SetPatch(this, &node, m_Settings.reflectionProbeUsage, m_Settings.probeAnchor);
        renderer->SetLightmapIndexInt(m_LightmapIndices[0], 0);
        renderer->SetLightmapST(m_LightmapScaleOffsets[0]);
        renderer->SetLightmapIndexInt(m_LightmapIndices[1], 1);
        renderer->SetRealtimeLightmapST(m_LightmapScaleOffsets[1]);
        AddIntermediateRenderer(*renderer, m_Camera);
    };
    if ((node.flags & kQuadTreeNodeNear) == 0)
    {
        queue(m_Settings.baseMapMaterial);
        return;
    }
    // A near patch is queued once per splat material; with a count of 0 it is not queued at all.
    for (int i = 0; i < m_Settings.splatMaterialCount; ++i)
        queue(m_Settings.splatMaterials[i]);
}

// Covers every level, drawn or not, since the next selection may stop at any of them. Without a
// heightmap the error becomes 0.
void TerrainRenderer::RefreshPatchErrors()
{
    const Heightmap* heightmap = GetHeightmap();
    for (QuadTreeNode& node : m_Nodes)
    {
        node.error = heightmap != nullptr ? heightmap->GetPatchError(node.x, node.y, node.level) : 0.0f;
        node.flags |= kQuadTreeNodeVerticesStale;
    }
}

// The buffers go to the free list first, because BuildNodes discards the nodes that point to them.
// They can be reused at the new resolution, as every patch has the same vertex count.
void TerrainRenderer::RebuildQuadTree()
{
    for (QuadTreeNode& node : m_Nodes)
        if (node.vertexBuffer != nullptr)
            ReturnVertexBuffer(node.vertexBuffer);
    BuildNodes();
}

void TerrainRenderer::ReleaseBuffers()
{
    for (QuadTreeNode& node : m_Nodes)
    {
        if (node.vertexBuffer != nullptr)
            ReturnVertexBuffer(node.vertexBuffer);
        node.vertexBuffer = nullptr;
        node.indexBuffer = nullptr;
        // A patch that stays drawn with the same mask would not be marked by CollectNode, so both
        // flags are set here.
        node.flags |= kQuadTreeNodeVerticesStale | kQuadTreeNodeIndicesStale;
    }
    DeleteDeviceBuffers();
    m_VertexFormat = nullptr;
}

void TerrainRenderer::DeleteDeviceBuffers()
{
    // Moves the nodes' buffers to the free list first, so that a single loop below deletes them
    // all.
    for (QuadTreeNode& node : m_Nodes)
        if (node.vertexBuffer != nullptr)
        {
            ReturnVertexBuffer(node.vertexBuffer);
            node.vertexBuffer = nullptr;
        }
    // With nothing to delete, the device is not asked for at all.
    if (m_FreeVertexBuffers.empty() && std::none_of(std::begin(m_IndexBuffers), std::end(m_IndexBuffers),
                                                    [](const MaskIndexBuffer& slot) { return slot.buffer != nullptr; }))
        return;
    GfxDevice& device = GetGfxDevice();
    for (VertexBuffer* buffer : m_FreeVertexBuffers)
        device.DeleteVertexBuffer(buffer);
    m_FreeVertexBuffers.clear();
    for (MaskIndexBuffer& slot : m_IndexBuffers)
    {
        if (slot.buffer != nullptr)
            device.DeleteIndexBuffer(slot.buffer);
        // An empty slot makes GetPatchIndexBuffer build the list again on its next use.
        slot = MaskIndexBuffer{};
    }
}

IndexBuffer* TerrainRenderer::GetPatchIndexBuffer(uint32_t mask, uint32_t& indexCount)
{
    MaskIndexBuffer& slot = m_IndexBuffers[mask % kPatchStitchMasks];
    if (slot.buffer == nullptr)
    {
        // Strips are turned into triangle lists, so that all sixteen buffers can be drawn the same
        // way. The count handed out is therefore that of the list, not patch.count.
        const PatchIndices patch = GetPatchIndices(mask);
        std::vector<uint16_t> list;
        if (patch.isStrip)
            DestripifyTriangleStrip(patch.indices, static_cast<int>(patch.count), list);
        else
            list.assign(patch.indices, patch.indices + patch.count);
        GfxDevice& device = GetGfxDevice();
        slot.buffer = device.CreateIndexBuffer();
        // When creation fails, the slot stays empty with a count of 0, and the next call tries
        // again.
        if (slot.buffer != nullptr)
        {
            device.UpdateIndexBuffer(slot.buffer, kGfxBufferUsageStatic, kGfxBufferUpdateReplace,
                                     list.size() * sizeof(uint16_t), list.data(), 0);
            slot.indexCount = static_cast<uint32_t>(list.size());
        }
    }
    indexCount = slot.indexCount;
    return slot.buffer;
}

// Any free buffer will do, since all patches have the same size and the contents are replaced
// whole. The one returned longest ago is taken first. The stride is set even when the result is
// null.
VertexBuffer* TerrainRenderer::BuildPatchVertexBuffer(int x, int y, int level, int32_t& stride)
{
    stride = kPatchVertexStride;
    GfxDevice& device = GetGfxDevice();
    VertexBuffer* buffer = nullptr;
    if (!m_FreeVertexBuffers.empty())
    {
        buffer = m_FreeVertexBuffers.front();
        m_FreeVertexBuffers.erase(m_FreeVertexBuffers.begin());
    }
    else
        buffer = device.CreateVertexBuffer();
    if (buffer == nullptr)
        return nullptr;
    // Zeroed, so that without a heightmap defined data is still uploaded.
    alignas(32) std::array<uint8_t, Heightmap::kPatchVertices * kPatchVertexStride> vertices{};
    if (const Heightmap* heightmap = GetHeightmap())
    {
        uint8_t* first = vertices.data();
        // Position at byte 0, normal at 12 and UV at 24 fill the 32-byte stride. GetVertexFormat
        // declares the same offsets, so the two have to change together.
        heightmap->FillPatchVertices(x, y, level, {first, kPatchVertexStride}, {first + 12, kPatchVertexStride},
                                     {first + 24, kPatchVertexStride}, &m_HeightmapNeighbors);
    }
    device.UpdateVertexBuffer(buffer, kGfxBufferUsageDynamic, kGfxBufferUpdateReplace, vertices.size(), vertices.data(),
                              0);
    return buffer;
}

void TerrainRenderer::ReturnVertexBuffer(VertexBuffer* buffer)
{
    MOXEL_ASSERT(buffer != nullptr);
    m_FreeVertexBuffers.push_back(buffer);
}

// Looked up once and kept until ReleaseBuffers clears it.
const MeshVertexFormat* TerrainRenderer::GetVertexFormat()
{
    if (m_VertexFormat == nullptr)
    {
        VertexChannelsLayout layout{};
        layout.channels[kShaderChannelVertex] = {0, 0, kVertexFormatFloat, 3};
        layout.channels[kShaderChannelNormal] = {0, 12, kVertexFormatFloat, 3};
        layout.channels[kShaderChannelTexCoord0] = {0, 24, kVertexFormatFloat, 2};
        layout.channels[kShaderChannelTexCoord1] = {0, 24, kVertexFormatFloat, 2};
        m_VertexFormat = GetMeshVertexFormatManager().GetVertexFormat(layout);
    }
    return m_VertexFormat;
}
