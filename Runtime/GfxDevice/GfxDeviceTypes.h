// The small value types the device interface speaks in: renderer codes,
// primitive kinds, shader stages, texture settings, render-state descriptions,
// the fog record, texture IDs and the built-in matrix binding record.
#pragma once

#include <cstdint>

using TextureID = int;
using ComputeBufferID = int;

enum GfxRendererType : int
{
    kGfxRendererUnset = 0,
    kGfxRendererNull = 4,
    kGfxRendererOpenGLES2 = 8,
    kGfxRendererOpenGLES3 = 11,
    kGfxRendererMetal = 16,
    kGfxRendererOpenGLCore = 17,
};

enum GfxPrimitiveType : int
{
    kPrimitiveTriangles = 0,
    kPrimitiveTriangleStrip = 1,
    kPrimitiveQuads = 2,
    kPrimitiveLines = 3,
    kPrimitiveLineStrip = 4,
    kPrimitivePoints = 5,
};

enum ShaderStage : int
{
    kShaderStageNone = 0,
    kShaderStageVertex = 1,
    kShaderStageFragment = 2,
    kShaderStageGeometry = 3,
    kShaderStageHull = 4,
    kShaderStageDomain = 5,
    kShaderStageCount = 6,
};

// The kinds of program text a device builds itself.
enum GpuProgramSourceKind : int
{
    kGpuProgramSourceGLSL = 0,
    kGpuProgramSourceMetal = 1,
};

enum GfxClearFlags : uint32_t
{
    kGfxClearColor = 1,
    kGfxClearDepth = 2,
    kGfxClearStencil = 4,
};

// Bits of the transform type passed with a world matrix.
enum TransformTypeFlags : int
{
    kTransformUniformScale = 0,
    kTransformNonUniformScale = 2,
    kTransformOddNegativeScale = 4,
};

// The stored bits as the flags they are.
constexpr TransformTypeFlags ToTransformTypeFlags(int bits) { return static_cast<TransformTypeFlags>(bits); }

// The fog a fixed-function pass applies, as the scene's fog mode stores it.
enum GfxFogMode : int
{
    kGfxFogDisabled = 0,
    kGfxFogLinear = 1,
    kGfxFogExp = 2,
    kGfxFogExp2 = 3,
};

// The eye a stereo frame draws for.
enum StereoEye : int
{
    kStereoEyeLeft = 0,
    kStereoEyeRight = 1,
};

// The depth buffer of a render surface, as a render texture stores it.
enum DepthBufferFormat : int
{
    kDepthBufferNone = 0,
    kDepthBuffer16 = 1,
    // With stencil where the device packs the two.
    kDepthBuffer24 = 2,
};

// The faces a draw culls. A device's forced mode overrides each pass's
// own; kGfxCullNotForced leaves the passes theirs.
enum GfxCullMode : int
{
    kGfxCullNotForced = -1,
    kGfxCullOff = 0,
    kGfxCullFront = 1,
    kGfxCullBack = 2,
};

// Which fixed-function material colours follow the vertex colour.
enum GfxColorMaterialMode : int
{
    kGfxColorMaterialNone = 0,
    kGfxColorMaterialEmission = 1,
    kGfxColorMaterialAmbientAndDiffuse = 2,
};

enum GfxDeviceClientMode : int
{
    kGfxDeviceClientNone = 0,
    kGfxDeviceClientThreaded = 1,
    kGfxDeviceClientMainThread = 2,
};

// Texture dimensions as the engine numbers them (the GLES device also uses
// them as target indices).
enum TextureDimension : int
{
    kTextureDimension2D = 2,
    kTextureDimension3D = 3,
    kTextureDimensionCube = 4,
};

// A texture's filter setting; trilinear needs mipmaps to differ from bilinear.
enum TextureFilterMode : int
{
    kTextureFilterPoint = 0,
    kTextureFilterBilinear = 1,
    kTextureFilterTrilinear = 2,
};

enum TextureWrapMode : int
{
    kTextureWrapRepeat = 0,
    kTextureWrapClamp = 1,
};

// The colour space a texture's texels are stored in.
enum TextureColorSpace : int
{
    kTextureColorSpaceLinear = 0,
    kTextureColorSpaceSRGB = 1,
};

struct RectInt
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct FogParams
{
    int mode = 0;
    float color[4] = {};
    float start = 0.0f;
    float end = 0.0f;
    float density = 0.0f;
};

struct GfxBlendStateDesc
{
    uint32_t renderTargetWriteMask = 15;
    uint8_t srcBlend = 1;
    uint8_t dstBlend = 0;
    uint8_t srcBlendAlpha = 1;
    uint8_t dstBlendAlpha = 0;
    uint8_t blendOp = 0;
    uint8_t blendOpAlpha = 0;
    int8_t alphaTestFunc = 0;
    uint8_t alphaToMask = 0;
};
static_assert(sizeof(GfxBlendStateDesc) == 12);

struct GfxDepthStateDesc
{
    uint8_t depthWrite = 1;
    int8_t depthFunc = 4;
};
static_assert(sizeof(GfxDepthStateDesc) == 2);

struct GfxStencilStateDesc
{
    uint8_t stencilEnable = 0;
    uint8_t readMask = 0xFF;
    uint8_t writeMask = 0xFF;
    uint8_t padding = 0;
    uint8_t stencilFuncFront = 8;
    uint8_t stencilPassOpFront = 0;
    uint8_t stencilFailOpFront = 0;
    uint8_t stencilZFailOpFront = 0;
    uint8_t stencilFuncBack = 8;
    uint8_t stencilPassOpBack = 0;
    uint8_t stencilFailOpBack = 0;
    uint8_t stencilZFailOpBack = 0;
};
static_assert(sizeof(GfxStencilStateDesc) == 12);

struct GfxRasterStateDesc
{
    int32_t cullMode = 2;
    int32_t depthBias = 0;
    float slopeScaledDepthBias = 0.0f;
};
static_assert(sizeof(GfxRasterStateDesc) == 12);

// Where a program wants one per-draw matrix; location -1 means it does not.
struct BuiltinMatrixParamIndex
{
    int location = -1;
    int16_t rows = 0;
    int16_t columns = 0;
    int constantBufferWord = 0;
};

// Device state objects: opaque outside the implementation that made them.
struct DeviceBlendState;
struct DeviceDepthState;
struct DeviceStencilState;
struct DeviceRasterState;
// Fixed-function texture stages built once per pass.
struct DeviceTextureCombiners
{
};
