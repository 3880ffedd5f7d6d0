// The two passes that draw visible objects outside the render queues, each
// sorted by one 32-bit key that groups sub-shader, static batch, coarse
// depth and material: the camera depth texture's pass (every opaque object
// with its shader's shadow-caster pass, compatible draws sharing batches)
// and the replacement-shader pass (every object with the replacement's
// sub-shader matching its tag, such as the depth-normals texture).
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Renderers/RenderLoop.h"

class Camera;
class CullResults;
class Material;
class RenderTexture;
class Shader;
struct ShaderPassContext;
struct VisibleNode;

// One object of the pass.
struct DepthPassItem
{
    uint32_t sortKey = 0;
    int subShaderIndex = 0;
    Material* material = nullptr;
    const VisibleNode* node = nullptr;
    // The replacement shader when given, else the material's.
    Shader* shader = nullptr;
    int materialIndex = 0;
    uint32_t sortingKey = kDefaultRendererSortKey;
    // The replacement pass orders equal keys by it.
    int16_t distanceSortingOrder = 0;
};

// Bits 31-27 the sub-shader, 26-19 the static-batch key's low byte, 18-9
// the top ten bits of the depth as a float, 8-4 bits 1-5 of the material's
// instance ID.
uint32_t MakeDepthPassSortKey(int subShaderIndex, int32_t staticBatchKey, float depth, int32_t materialInstanceID);
// Two LOD fades share a batch when their signs and their 1/16 steps are equal.
bool IsSameLODFadeStep(float a, float b);

// The pass's objects, sorted: renderers that only cast shadows, materials
// above queue 2500 and sub-shaders without a shadow-caster pass are left out.
void CollectDepthPassItems(const CullResults& results, const Matrix4x4f& view, Shader* replacement,
                           std::vector<DepthPassItem>& items);
void CollectDepthPassItems(const RenderObjectQueue& queue, Shader* replacement, std::vector<DepthPassItem>& items);

// Draws the items with their shadow-caster passes; with flags other than 0
// only statically batched items share batches.
void RenderDepthPass(const std::vector<DepthPassItem>& items, const Matrix4x4f& view, int flags,
                     ShaderPassContext& context);

// The replacement pass's objects for the tag (a shader tag ID, -1 for
// none), sorted by sorting layer and order, then key, then distance
// sorting order descending; renderers that only cast shadows and objects
// without a matching sub-shader are left out.
void CollectReplacementItems(const CullResults& results, const Matrix4x4f& view, Shader& replacement, int tagIndex,
                             std::vector<DepthPassItem>& items);
void CollectReplacementItems(const RenderObjectQueue& queue, Shader& replacement, int tagIndex,
                             std::vector<DepthPassItem>& items);
// Every pass of each item's sub-shader that its material can set with the
// replacement shader.
void RenderWithReplacementShader(const std::vector<DepthPassItem>& items, const Matrix4x4f& view,
                                 ShaderPassContext& context);

// Adds a queue's objects to the camera depth textures a deferred loop made,
// for the objects that loop did not write: nothing without a depth texture
// or objects. Outside a leftover pass, with native depth textures and a
// camera that wants its depth texture, the queue's depth pass draws into the
// depth texture (through its own depth buffer when `ownDepthBuffer`, else
// the current target's); with a depth-normals texture the camera wants and
// the depth-normals shader, the queue is drawn into it with that shader by
// "RenderType". The camera is set up again after each.
void AddToDepthTextures(Camera& camera, RenderTexture* depthTexture, RenderTexture* depthNormalsTexture,
                        const RenderObjectQueue& queue, Shader* replacement, bool ownDepthBuffer, bool leftoverPass,
                        ShaderPassContext& context);
