// The lighting stage of the two deferred render loops: every light that
// reaches the view drawn as its volume mesh or a screen quad, reading the
// surface data of the loop's base pass and testing the stencil bits it
// wrote; the pre-pass variant accumulates into a light buffer, the deferred
// one into the fourth G-buffer target.
#pragma once

#include <cstdint>

#include "Runtime/Numerics/Matrix4x4.h"
#include "Runtime/Numerics/Vector4.h"
#include "Runtime/Objects/AABB.h"

class Light;
class Material;
class Mesh;
class RenderLoop;
class RenderTexture;
struct LayerStencilMap;
struct ShaderPassContext;
struct VertexChannelMap;
struct VisibleLight;
struct VisibleLightSet;

constexpr int kRenderLoopSlotLightBuffer = 8;
constexpr int kLightBufferFakeSize = 16;
constexpr int kGBufferTargetCount = 4;
// Read/write modes of the deferred loops' textures.
constexpr int kDeferredReadWriteDefault = 0;
constexpr int kDeferredReadWriteLinear = 1;
// Surface flags of the deferred targets: keep depth and stencil, clear
// everything, and the HDR bit.
constexpr uint32_t kSurfaceFlagsKeepDepth = 4;
constexpr uint32_t kSurfaceFlagsClearAll = 12;
constexpr uint32_t kSurfaceFlagHDR = 1;

// What the stage reads of its loop and hands back: the receivers of
// shadows (minimum +infinity while empty) and whether forward-drawn
// objects also receive them.
struct LightingStageInput
{
    RenderTexture* cameraTarget = nullptr;
    Vector4f fade;
    const LayerStencilMap* map = nullptr;
    MinMaxAABB receivers;
    bool forwardReceivers = false;
};
MinMaxAABB EmptyReceiverBounds();
bool AreReceiverBoundsEmpty(const MinMaxAABB& bounds);

// The lights into a light buffer, made by the first light drawn (or the
// fake one) and stored in slot 8. Nothing without the pre-pass material.
void RenderPrePassLighting(RenderLoop& loop, const VisibleLightSet& lights, LightingStageInput& input,
                           RenderTexture* depthTexture, RenderTexture* normals, RenderTexture*& lightBuffer,
                           ShaderPassContext& context);
// The lights added into target 3 of the G-buffer with the deferred material.
void RenderDeferredLighting(RenderLoop& loop, const VisibleLightSet& lights, LightingStageInput& input,
                            RenderTexture* const gbuffer[kGBufferTargetCount], Material& material,
                            ShaderPassContext& context);

// The two stage materials; none (after the error) without a usable shader.
Material* GetPrePassLightingMaterial();
Material* GetDeferredMaterial();
// Destroys both materials, at shutdown (or when a test's shaders go).
void CleanupLightingStageMaterials();

// The three light-volume meshes, looked up again when a reference no
// longer resolves.
struct LightVolumeMeshes
{
    Mesh* icosahedron = nullptr;
    Mesh* icosphere = nullptr;
    Mesh* pyramid = nullptr;
};
LightVolumeMeshes LoadLightVolumeMeshes();

// The light's cookie, or the render settings' spot cookie for a spot light,
// as the material's "_LightTexture0"; nothing else is set.
void SetLightCookie(const Light& light, Material& material);
// "_LightMatrix0" of the light stage from the light's world-to-light matrix.
Matrix4x4f ComputeDeferredLightMatrix(const Light& light);

// A point light as a sphere of its range, a spot light as its pyramid, all
// others (and any light whose mesh is missing) as the quad over its screen
// rectangle at the camera's near plane.
void DrawLightShape(RenderLoop& loop, const VisibleLight& light, const Vector3f& position,
                    const Matrix4x4f& localToWorld, bool asQuad, const VertexChannelMap& channels);
// One quad over the viewport rectangle, each corner with its view ray.
void DrawLightQuad(RenderLoop& loop, const VertexChannelMap& channels, float x0, float x1, float y0, float y1, float z);
