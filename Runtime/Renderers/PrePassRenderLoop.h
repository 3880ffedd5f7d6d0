// The light pre-pass render loop: the opaque queue of a camera on
// rendering path 2 drawn as a base pass of normals and specular (with the
// per-pixel stencil bits), the lighting stage into a light buffer, and a
// final pass of each object's own shading over that buffer. Objects
// without a pre-pass sub-shader are left to the forward loop. Also the
// steps the deferred shading loop shares: its queue order, object stencil
// values and base pass walk, the receivers' depth pass, the depth copy and
// the depth-normals texture.
#pragma once

#include <cstdint>

#include "Runtime/Numerics/Matrix4x4.h"
#include "Runtime/Numerics/Vector3.h"
#include "Runtime/Numerics/Vector4.h"
#include "Runtime/Objects/AABB.h"
#include "Runtime/Renderers/RenderLoop.h"

class RenderSurfaceBase;
struct LayerStencilMap;
struct ShaderPassContext;
struct VisibleLightSet;

// Render-loop texture slots of the deferred loops.
constexpr int kRenderLoopSlotDepthNormals = 4;
constexpr int kRenderLoopSlotDeferredDepth = 5;
constexpr int kRenderLoopSlotBasePassDepth = 6;
constexpr int kRenderLoopSlotNormalsSpec = 7;
constexpr int kRenderLoopSlotGBuffer0 = 10;
// Camera depth texture mode bits.
constexpr uint32_t kDepthTextureModeDepth = 1;
constexpr uint32_t kDepthTextureModeDepthNormals = 2;
// The camera clear flags that clear nothing.
constexpr int kCameraClearNothing = 4;
// The stage's leftover queue starts with room for this fraction of the queue.
constexpr size_t kLeftoverReserveDivisor = 16;

void DoPrePassRenderLoop(RenderLoop& loop, RenderObjectQueue& queue, RenderObjectQueue& leftovers,
                         DeferredDepthTextures& depth, const VisibleLightSet& lights, ShaderPassContext& context);

// The two opaque orders: sorting key, queue, the sort distance's top byte,
// lightmap indices ascending; static-batch key descending; material
// ascending; distance descending; the pre-pass order then the distance
// sorting order descending. Not stable.
void PrePassSortOpaque(RenderObjectQueue& queue);
void DeferredSortOpaque(RenderObjectQueue& queue);
// Whether `a` sorts before `b`.
bool PrePassOrderLess(const RenderObjectData& a, const RenderObjectData& b, bool withDistanceSortingOrder);

// The entry lies (partly) within the shadow distance along the view axis.
bool IsWithinShadowDistance(float viewDepth, const Matrix4x4f& worldToCamera, const Vector3f& extents,
                            float shadowDistance);
// The base passes' stencil value of an object (without the device's
// extra reference bits).
uint8_t ComputeObjectStencilValue(uint16_t staticLightmapIndex, bool usesLightProbes, bool beyondShadowDistance,
                                  int layer, const LayerStencilMap& map);

// What one base pass walk of a deferred loop gathers for the lights.
struct DeferredBasePassResult
{
    MinMaxAABB receivers;
    bool forwardReceivers = false;
};
// Walks the sorted queue with the passes of one light mode (PREPASSBASE or
// DEFERRED) of each entry's sub-shader for the path, drawing with the base
// stencil state; entries without such a sub-shader are copied to the
// leftovers. The G-buffer walk also sets each entry's lightmaps, SH and
// flushes for shaders whose batching asks for it.
void DrawDeferredBasePass(RenderLoop& loop, RenderObjectQueue& queue, const LayerStencilMap& map, float shadowDistance,
                          RenderObjectQueue& leftovers, bool gbuffer, DeferredBasePassResult& result,
                          ShaderPassContext& context);
// The camera's shadow distance in the render being drawn; 0 outside one.
float CurrentShadowDistance(const RenderLoop& loop);

// "moxel_Ambient": the sky colour times the intensity, linear in linear space.
void SetDeferredAmbient();

// The leftovers that receive shadows (or all of them) drawn into the depth
// buffer before the lights; nothing when none.
void RenderShadowReceiverDepth(RenderLoop& loop, const RenderObjectQueue& leftovers, RenderSurfaceBase* color,
                               RenderSurfaceBase* depthSurface, bool allObjects, ShaderPassContext& context);
// On renderer types 11 and 17, the current depth buffer copied into
// "Deferred Depth" (slot 5), which becomes the depth output; false elsewhere.
bool ResolveDeferredDepth(RenderLoop& loop, int depthFormat, DeferredDepthTextures& depth);
// "Camera DepthNormals" (slot 4) made from the loop's depth and normals by
// "Hidden/Internal-CombineDepthNormals"; none without that shader.
RenderTexture* CombineDepthNormals(RenderLoop& loop, ShaderPassContext& context);
// One full-screen quad with the material's pass into the current target.
void DrawFullscreenMaterialPass(Material& material, int pass, ShaderPassContext& context);
// The texture (made when missing), its name set, point filtered.
RenderTexture* TakeLoopTexture(int depthFormat, int colorFormat, uint32_t poolFlags, int readWrite, const char* name);
// The camera target's depth surface, or the back buffer's.
RenderSurfaceBase* CameraDepthSurface(const Camera& camera);
