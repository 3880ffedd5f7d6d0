// The render-queue defaults and the lazily refreshed world bounds.
#include "Runtime/Camera/BaseRenderer.h"

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/GfxDevice/ShaderProperties/ShaderPropertyBlock.h"
#include "Runtime/Memory/LabelAllocation.h"

BaseRenderer::BaseRenderer(uint8_t rendererType) : m_RendererType(rendererType) { m_WorldMatrix.SetIdentity(); }

BaseRenderer::~BaseRenderer() { LabelDeleteObject(m_CustomProperties, kMemRendererId); }

// The refresh is lazy: the override of UpdateTransformInfo does the work, and only when a flag is
// set. The flags are cleared after it returns, so it can still read which of the two was set.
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

void BaseRenderer::SetLightmapIndexInt(int index, int which)
{
    MOXEL_ASSERT(which == 0 || which == 1);
    // Starting from "none" means a rejected index replaces the earlier one: 70000 logs, stores
    // 0xFFFF and reads back as -1.
    uint16_t stored = kNoLightmapIndex;
    if (index > kMaxLightmapIndex)
        LogMessage(FormatString("Lightmap index must be less than %d", kMaxLightmapIndex).c_str(), 0, "", 0,
                   kLogModeError, GetLogInstanceID());
    else if (index >= 0)
        stored = static_cast<uint16_t>(index);
    (which == 0 ? m_LightmapIndex : m_RealtimeLightmapIndex) = stored;
}
