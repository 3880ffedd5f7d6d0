// A render-queue renderer for the renderer scene and culling tests: fixed
// world bounds and layer, the handle the scene gives it, and counts of its
// visibility notifications and transform refreshes.
#pragma once

#include "Runtime/Camera/BaseRenderer.h"

class SceneTestRenderer : public BaseRenderer
{
public:
    static constexpr uint8_t kRendererTypeForTests = 1;

    explicit SceneTestRenderer(const AABB& bounds = AABB{}, int layer = 0)
        : BaseRenderer(kRendererTypeForTests), m_Bounds(bounds), m_Layer(layer)
    {}

    int GetLayer() const override { return m_Layer; }
    int GetMaterialCount() const override { return 0; }
    PPtr<Material> GetMaterial(int) const override { return PPtr<Material>(); }
    int GetSubsetIndex(int index) const override { return index; }
    void UpdateTransformInfo() override
    {
        ++m_TransformUpdates;
        m_WorldAABB = m_Bounds;
        m_WorldMatrix.SetTranslate(m_Bounds.center);
    }
    void SetSceneHandle(int handle) override { m_Handle = handle; }
    void RendererBecameVisible() override { ++m_BecameVisible; }
    void RendererBecameInvisible() override { ++m_BecameInvisible; }

    // Moves the renderer: the next bounds read refreshes them.
    void MoveTo(const AABB& bounds)
    {
        m_Bounds = bounds;
        m_TransformDirty = true;
    }

    AABB m_Bounds;
    int m_Layer;
    int m_Handle = -1;
    int m_BecameVisible = 0;
    int m_BecameInvisible = 0;
    int m_TransformUpdates = 0;
};
