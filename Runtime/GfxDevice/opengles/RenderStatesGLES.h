// Setting the device's render-state objects: each set compares the new
// object with the one in force and sends GL only the fields that differ;
// switches go through the state cache's capability bits.
#pragma once

#include "Runtime/GfxDevice/opengles/DeviceStateGLES.h"

// The two objects the device keeps for targets without colour or depth storage.
void CreateDefaultRenderStateObjects(DeviceStateGLES& state);
// After the full reset: the objects GL is now in become current, without a GL call.
void UseDefaultRenderStates(DeviceStateGLES& state);

// `colorWithoutStorage`: the active target's colour surface is a placeholder.
void SetBlendStateGLES(DeviceStateGLES& state, const GLBlendStateGLES& blend, float alphaRef, bool colorWithoutStorage);
void ApplyBlendStateGLES(DeviceStateGLES& state, const GLBlendStateGLES& blend, float alphaRef);
// `depthWithoutStorage`: the active target's depth surface is a placeholder.
void SetDepthStateGLES(DeviceStateGLES& state, const GLDepthStateGLES& depth, bool depthWithoutStorage);
void SetStencilStateGLES(DeviceStateGLES& state, const GLDepthStencilStateGLES& stencil, int reference);

// What the device's global settings impose on every raster state.
struct RasterOverridesGLES
{
    float depthBias = 0.0f;
    float slopeDepthBias = 0.0f;
    GfxCullMode forcedCullMode = kGfxCullNotForced;
};
// A null raster state stands for the one in force.
void SetRasterStateGLES(DeviceStateGLES& state, const GfxRasterStateDesc* raster, const RasterOverridesGLES& overrides);

// The device hands its state objects out as the interface's opaque types.
template <class To, class From>
const To* StateObjectCast(const From* object)
{
    return reinterpret_cast<const To*>(object);
}
