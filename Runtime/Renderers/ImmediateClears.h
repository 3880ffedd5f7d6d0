// Clearing the current render target (through the device, or by drawing
// the built-in clear shader's quad over a partial viewport), the quad that
// blits draw, and binding render targets from surfaces.
#pragma once

#include <cstdint>

class GfxDevice;
class RenderSurfaceBase;
struct ShaderPassContext;

// Flags as GfxDevice::Clear (colour 1, depth 2, stencil 4). A viewport that
// covers the whole current target (or a device whose clears honour the
// viewport) clears through the device; any other viewport draws the clear
// quad, where depth and stencil values are the pass's own and `context`
// supplies the global properties.
void ClearRenderTarget(uint32_t flags, const float color[4], float depth, int stencil,
                       const ShaderPassContext& context);
// Draws a quad over the viewport with the clear shader's pass for the flags;
// nothing when the shader is missing or does not have a pass per flag
// combination. The device's matrices and write-mode flag are kept.
void ClearWithQuad(uint32_t flags, const float color[4], const ShaderPassContext& context);

// A white quad over 0..1 at depth 0.1 with texture coordinates to (u, v);
// `flip` turns the texture upside down.
void DrawBlitQuad(bool flip, float uMax, float vMax);

// Binds the first `colorCount` colour surfaces and the depth surface with
// their pending load and store actions, which the surfaces then forget.
void SetRenderTargetsFromSurfaces(GfxDevice& device, int colorCount, RenderSurfaceBase* const* colorSurfaces,
                                  RenderSurfaceBase* depthSurface, int mipLevel, int cubeFace, uint32_t flags);
