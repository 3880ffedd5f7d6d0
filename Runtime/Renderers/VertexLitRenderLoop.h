// The vertex-lit render loop: the forward loop's three phases for cameras
// on the vertex-lit path. Objects draw the passes of their vertex-lit
// sub-shader (for the lightmapped or the unlightmapped case) lit by up to
// eight fixed-function lights, without shadows or additive passes.
#pragma once

#include "Runtime/Renderers/RenderLoop.h"

struct ShaderPassContext;
struct VisibleLightSet;

void DoVertexLitRenderLoop(RenderLoop& loop, RenderObjectQueue& queue, ShaderPassContext& context, bool opaque,
                           const VisibleLightSet& lights, bool mainOpaquePass);
