// The cube operations of realtime reflection probes: a blend of two cube
// maps into every level of a cube render texture, and a convolution that
// fills a cube's mip chain with ever blurrier copies of its top level. Both
// draw one full-target quad per face and level with the built-in shaders
// "Hidden/CubeBlend", "Hidden/CubeCopy" and "Hidden/CubeBlur". The draws are
// first laid out as a plan (what each quad samples, where it draws, at what
// depth), which the operations then run on the device.
#pragma once

#include <vector>

#include "Runtime/GfxDevice/ShaderProperties/ShaderPropertyBlock.h"

class GfxDevice;
class Material;
class RenderTexture;
class Texture;
struct VertexChannelMap;

enum CubeOperationMaterial : int
{
    kCubeBlendMaterial = 0,
    kCubeCopyMaterial = 1,
    kCubeBlurMaterial = 2,
};

// The two textures of a convolution (the source A and the scratch B), or
// the target of a blend.
enum CubeOperationTexture : int
{
    kCubeTextureA = 0,
    kCubeTextureB = 1,
    kCubeTextureTarget = 2,
};

struct CubeFaceDraw
{
    CubeOperationMaterial material = kCubeCopyMaterial;
    // What "_MainTex" samples (the blend samples "_TexA" and "_TexB").
    CubeOperationTexture source = kCubeTextureA;
    CubeOperationTexture target = kCubeTextureA;
    int targetLevel = 0;
    int face = 0;
    // "_Level": the level (or level of detail) sampled.
    float sourceLevel = 0.0f;
    // "_Texel" of a blur: one over the target level's size.
    float texel = 0.0f;
    float depth = 0.0f;
};

// A plan step: a quad, or a texture's filter mode set.
struct CubeOperationStep
{
    bool isDraw = true;
    CubeFaceDraw draw;
    CubeOperationTexture filterTexture = kCubeTextureA;
    int filterMode = 0;
};

// The depth of the first quad of an operation and the step down after each.
constexpr float kCubeQuadFirstDepth = 1.0f - 1.0f / 65536.0f;
constexpr float kCubeQuadDepthStep = 1.0f / 65536.0f;
// The blur kernel's radius in texels.
constexpr float kCubeBlurRadius = 3.0f;
// The last level of detail the remapped chain samples.
constexpr float kCubeLastLevelOfDetail = 7.0f;

// The level of detail remap level `level` of a cube of width `width` samples.
float CubemapRemapLevelOfDetail(int width, int level);

std::vector<CubeOperationStep> PlanCubemapBlend(int targetWidth, bool targetHasMipMaps);
std::vector<CubeOperationStep> PlanCubemapConvolve(int width, bool sameTextures, int faceMask, int firstLevel,
                                                   int lastLevel, bool finish);

// The material and pass current while an operation draws, with the block of
// per-quad values.
struct CubeFaceDrawState
{
    Material* material = nullptr;
    const VertexChannelMap* channels = nullptr;
    ShaderPropertyBlock properties;
    GfxDevice* device = nullptr;

    // Makes pass 0 of the material current unless it already is.
    void Select(Material& selected);
};

// One quad over face `face` at level `mipLevel` of the target, its corners'
// texture coordinates the face's directions.
void DrawCubeFaceQuad(GfxDevice& device, CubeFaceDrawState& state, RenderTexture& target, int mipLevel, int face,
                      float depth);

// A and B blended by `value` into every level and face of the target; false
// (nothing drawn) without the blend shader.
bool CubemapBlend(Texture* a, Texture* b, RenderTexture& target, float value);
// Fills levels `firstLevel` to `lastLevel` of A's mip chain, with B as the
// second buffer; nothing without the copy and blur shaders or mip maps.
void CubemapConvolve(RenderTexture& a, RenderTexture& b, int faceMask, int firstLevel, int lastLevel, bool finish);
// Destroys the blend, copy and blur materials, which the next operations
// make again from the shaders they then find.
void CleanupCubemapOperationMaterials();
// A 2D texture copied with "Hidden/CubeFaceCopy" into one face (level 0) of
// a cube render texture: how cameras render into cube render textures.
void BlitCopyIntoCubeFace(Texture* source, RenderTexture& cube, int face);
