// QuadTreeNodeRenderer: the one-frame renderer of one terrain patch. When
// drawn it rebuilds the patch's vertices and fetches its stitch mask's
// indices where the node marks them stale or lacks them, then issues one
// indexed draw. Blocks come from the pool "QuadTreeNodeRenderer".
#pragma once

#include "Runtime/Camera/IntermediateRenderer.h"

class TerrainRenderer;
struct QuadTreeNode;

class QuadTreeNodeRenderer final : public IntermediateRenderer
{
public:
    QuadTreeNodeRenderer() = default;
    ~QuadTreeNodeRenderer() override = default;

    static void* operator new(size_t size);
    static void operator delete(void* block);

    // After the base renderer's own set-up; a null renderer or node draws nothing.
    void SetPatch(TerrainRenderer* terrain, QuadTreeNode* node, int32_t probeUsage, int32_t probeAnchor);
    void Render(int subsetIndex, const VertexChannelMap& channels) override;
    void OnMeshDeleted(Mesh& /*mesh*/) override {}

    TerrainRenderer* GetTerrainRenderer() const { return m_Terrain; }
    QuadTreeNode* GetNode() const { return m_Node; }

private:
    TerrainRenderer* m_Terrain = nullptr;
    QuadTreeNode* m_Node = nullptr;
};
