// The device's render-state operations: state objects from the device
// state's sets, set with the variants the render target and the global
// settings force.
#include <string>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/GfxDevice/RenderSurfaceBase.h"
#include "Runtime/GfxDevice/opengles/FramebufferManagerGLES.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/RenderStatesGLES.h"

namespace
{
// The state sets return const objects, while the device interface hands out mutable pointers; the
// const_cast bridges the two. Nothing is copied, so writing through the result would change the
// object the set itself holds.
template <class Interface, class Object>
Interface* HandOut(const Object* object)
{
    return const_cast<Interface*>(StateObjectCast<Interface>(object));
}

// A null state object is a caller's fault; the state in force stays.
bool ReportNull(const void* state, const char* operation)
{
    // True means the caller must return at once: the setters dereference the state right after
    // this check.
    if (state != nullptr)
        return false;
    LogError((std::string("GfxDeviceGLES::") + operation + ": no state object was given; the state is unchanged.")
                 .c_str());
    return true;
}
}  // namespace

DeviceBlendState* GfxDeviceGLES::CreateBlendState(const GfxBlendStateDesc& desc)
{
    return HandOut<DeviceBlendState>(m_State.stateSets.GetBlend(desc));
}

DeviceDepthState* GfxDeviceGLES::CreateDepthState(const GfxDepthStateDesc& desc)
{
    return HandOut<DeviceDepthState>(m_State.stateSets.GetDepth(desc));
}

DeviceStencilState* GfxDeviceGLES::CreateStencilState(const GfxStencilStateDesc& desc)
{
    return HandOut<DeviceStencilState>(m_State.stateSets.GetStencil(desc));
}

DeviceRasterState* GfxDeviceGLES::CreateRasterState(const GfxRasterStateDesc& desc)
{
    return HandOut<DeviceRasterState>(m_State.stateSets.GetRaster(desc));
}

// The blend variant depends on the render target as well as on the state. Color surface 0 is
// looked up at the moment of the call, and a placeholder there is reported to SetBlendStateGLES.
// With no framebuffer manager, or no surface in slot 0, the flag is false and the state is set as
// for an ordinary target.
void GfxDeviceGLES::SetBlendState(const DeviceBlendState* state, float alphaTestRef)
{
    if (ReportNull(state, "SetBlendState"))
        return;
    const FramebufferManagerGLES* framebuffers = GetCurrentFramebufferManager();
    const RenderSurfaceBase* color = framebuffers != nullptr ? framebuffers->GetCurrentColorSurface(0) : nullptr;
    SetBlendStateGLES(m_State, *StateObjectCast<GLBlendStateGLES>(state), alphaTestRef,
                      color != nullptr && color->IsPlaceholder());
}

void GfxDeviceGLES::SetDepthState(const DeviceDepthState* state)
{
    if (ReportNull(state, "SetDepthState"))
        return;
    // Same lookup as for blending, but against the depth surface: a target without one counts as
    // not being a placeholder.
    const FramebufferManagerGLES* framebuffers = GetCurrentFramebufferManager();
    const RenderSurfaceBase* depth = framebuffers != nullptr ? framebuffers->GetCurrentDepthSurface() : nullptr;
    SetDepthStateGLES(m_State, *StateObjectCast<GLDepthStateGLES>(state), depth != nullptr && depth->IsPlaceholder());
}

void GfxDeviceGLES::SetStencilState(const DeviceStencilState* state, int stencilRef)
{
    if (ReportNull(state, "SetStencilState"))
        return;
    SetStencilStateGLES(m_State, *StateObjectCast<GLDepthStencilStateGLES>(state), stencilRef);
}

void GfxDeviceGLES::SetStencilRef(int stencilRef)
{
    // Changing the reference alone sets the current stencil state again with the new value. Before
    // a first stencil state there is nothing to pair it with, and the value is dropped, not kept
    // for later.
    if (m_State.currentStencilState != nullptr)
        SetStencilStateGLES(m_State, *m_State.currentStencilState, stencilRef);
}

void GfxDeviceGLES::SetRasterState(const DeviceRasterState* state)
{
    // The overrides are filled from the device's fields on each call, so the shared raster state
    // object stays unmodified and one object can serve under different global biases or a forced
    // cull mode.
    RasterOverridesGLES overrides;
    overrides.depthBias = m_GlobalDepthBias;
    overrides.slopeDepthBias = m_GlobalSlopeDepthBias;
    overrides.forcedCullMode = m_ForceCullMode;
    SetRasterStateGLES(m_State, StateObjectCast<GfxRasterStateDesc>(state), overrides);
}
