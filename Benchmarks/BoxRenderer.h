// A renderer of fixed world bounds and layer that draws nothing: what the
// culling and light-list benchmarks fill their scenes with.
#pragma once

#include "Runtime/Camera/BaseRenderer.h"

class BoxRenderer final : public BaseRenderer
{
public:
    explicit BoxRenderer(const AABB& bounds = AABB{}, int layer = 0) : BaseRenderer(1), m_Bounds(bounds), m_Layer(layer)
    {}
    int GetLayer() const override { return m_Layer; }
    int GetMaterialCount() const override { return 0; }
    PPtr<Material> GetMaterial(int) const override { return PPtr<Material>(); }
    int GetSubsetIndex(int index) const override { return index; }
    void UpdateTransformInfo() override { m_WorldAABB = m_Bounds; }
    void SetSceneHandle(int) override {}

private:
    AABB m_Bounds;
    int m_Layer;
};
