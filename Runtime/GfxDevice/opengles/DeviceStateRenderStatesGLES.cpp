// The write-enabling steps of the device's clear routine: each makes current
// the variant of the state in force that writes the buffer, so a clear of a
// target already written in full changes no state object and sends no mask.
#include "Runtime/GfxDevice/opengles/DeviceStateGLES.h"
#include "Runtime/GfxDevice/opengles/RenderStatesGLES.h"

namespace
{
constexpr uint32_t kAllChannels = 15;
constexpr uint8_t kAllStencilBits = 0xFF;
}  // namespace

void EnableColorWritesForClear(DeviceStateGLES& state)
{
    if (state.currentBlendState == nullptr)
        return;
    ApplyBlendStateGLES(state, *state.stateSets.BlendWithWriteMask(*state.currentBlendState, kAllChannels),
                        state.alphaTestReference);
}

void EnableDepthWritesForClear(DeviceStateGLES& state)
{
    if (state.currentDepthState == nullptr)
        return;
    SetDepthStateGLES(state, *state.stateSets.DepthWithWrite(*state.currentDepthState, true), false);
}

void EnableStencilWritesForClear(DeviceStateGLES& state)
{
    if (state.currentStencilState == nullptr)
        return;
    SetStencilStateGLES(state, *state.stateSets.StencilWithWriteMask(*state.currentStencilState, kAllStencilBits),
                        state.stencilReference);
}
