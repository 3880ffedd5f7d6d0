// The deferred shading render loop: the opaque queue of a camera on
// rendering path 3 drawn once into a four-target G-buffer with the
// per-pixel stencil bits, lit in place by the lighting stage (target 3 is
// the camera's own target in HDR), and copied into the camera target by
// the deferred shader's final pass otherwise. Objects without a deferred
// sub-shader are left to the forward loop, and so is the whole queue when
// the deferred shader cannot be used.
#pragma once

#include "Runtime/Images/TextureFormat.h"
#include "Runtime/Renderers/RenderLoop.h"

struct ShaderPassContext;
struct VisibleLightSet;

constexpr int kGBufferNormalsFormat = kRTFormatARGB2101010;

void DoDeferredRenderLoop(RenderLoop& loop, RenderObjectQueue& queue, RenderObjectQueue& leftovers,
                          DeferredDepthTextures& depth, const VisibleLightSet& lights, ShaderPassContext& context);

// The colour format of G-buffer targets 2 and 3: 10:10:10:2 where the
// device renders to it, else 8-bit RGBA.
int GBufferNormalsFormat();
