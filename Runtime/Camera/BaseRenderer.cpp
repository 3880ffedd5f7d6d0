// The render-queue defaults and the lazily refreshed world bounds.
#include "Runtime/Camera/BaseRenderer.h"

#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Shaders/Properties/ShaderPropertyBlock.h"

BaseRenderer::BaseRenderer(uint8_t rendererType) : m_RendererType(rendererType) { m_WorldMatrix.SetIdentity(); }

BaseRenderer::~BaseRenderer() { LabelDeleteObject(m_CustomProperties, kMemRendererId); }

const AABB& BaseRenderer::GetWorldAABB()
{
    if (m_TransformDirty || m_BoundsDirty)
    {
        UpdateTransformInfo();
        m_TransformDirty = false;
        m_BoundsDirty = false;
    }
    return m_WorldAABB;
}
