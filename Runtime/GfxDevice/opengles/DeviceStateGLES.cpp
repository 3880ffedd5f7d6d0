/*
 * Publishes the current device's state through one process-wide pointer and runs its clears. A
 * clear makes the requested buffers writable and gathers their bits, so one Clear call covers them
 * all.
 */
#include "Runtime/GfxDevice/opengles/DeviceStateGLES.h"

#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/opengles/GLDispatchGLES.h"

namespace
{
// Null until a device sets it, so callers test it before use.
DeviceStateGLES* g_CurrentState = nullptr;
constexpr uint32_t kCoverageBufferBitNV = 0x8000;
}  // namespace

DeviceStateGLES* GetCurrentDeviceStateGLES() { return g_CurrentState; }

void SetCurrentDeviceStateGLES(DeviceStateGLES* state) { g_CurrentState = state; }

void ClearWithWriteMasks(DeviceStateGLES& state, uint32_t flags, const float color[4], float depth, int stencil)
{
    GLDispatchGLES& api = *state.dispatch;
    uint32_t mask = 0;
    if (flags & kGfxClearColor)
    {
        // GL clears obey the write masks, so masked channels would otherwise keep their old
        // contents.
        EnableColorWritesForClear(state);
        mask |= GL_COLOR_BUFFER_BIT;
        if (api.GetCaps().gles.hasNVCoverageSample)
            mask |= kCoverageBufferBitNV;
    }
    if (flags & kGfxClearDepth)
    {
        EnableDepthWritesForClear(state);
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if (flags & kGfxClearStencil)
    {
        EnableStencilWritesForClear(state);
        mask |= GL_STENCIL_BUFFER_BIT;
    }
    api.Clear(mask, color, stencil, depth);
}
