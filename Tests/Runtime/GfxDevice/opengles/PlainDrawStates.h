// The device states of a plain opaque test draw into a colour target of its
// own: no depth, no culling, no blending and identity matrices, and no
// program once the draw is done.
#pragma once

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/RenderSurfaceBase.h"
#include "Runtime/Numerics/Matrix4x4.h"

// Binds the target alone with a viewport over width x height, sets the
// states and clears the target to the colour.
inline void PreparePlainDraw(GfxDevice& device, RenderSurfaceBase* target, int width, int height,
                             const float (&clearColor)[4])
{
    device.SetRenderTargets(SingleColorTargetSetup(target, nullptr));
    device.SetViewport({0, 0, width, height});
    GfxDepthStateDesc depth;
    depth.depthWrite = 0;
    depth.depthFunc = 0;
    device.SetDepthState(device.CreateDepthState(depth));
    GfxRasterStateDesc raster;
    raster.cullMode = 0;
    device.SetRasterState(device.CreateRasterState(raster));
    device.SetBlendState(device.CreateBlendState(GfxBlendStateDesc()), 0.0f);
    Matrix4x4f identity;
    identity.SetIdentity();
    device.SetProjectionMatrix(identity);
    device.SetViewMatrix(identity);
    device.SetWorldMatrix(identity);
    device.Clear(kGfxClearColor, clearColor, 1.0f, 0);
}

inline void SetNoProgram(GfxDevice& device)
{
    GpuProgram* none[kShaderStageCount] = {};
    const GpuProgramParameters* noParameters[kShaderStageCount] = {};
    device.SetShadersThreadable(none, noParameters, nullptr);
}
