// The GL values of the engine's enumerations. The fixed tables are the same
// for every context; the level tables depend on the context's level and are
// built for each dispatch object, so a second device at another level never
// inherits the first one's values.
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/opengles/GLStateCacheGLES.h"

using GLenumValue = uint32_t;

// A missing GL value; passed on unchanged, GL rejects it.
constexpr GLenumValue kGLInvalidEnum = 0xBEEFBEEF;

// The plain targets the cache keeps, then one per indexed binding kind.
constexpr int kGLBufferTargetCount = kGLCachedBufferTargetCount + kGLIndexedBufferKindCount;
constexpr int kGLObjectKindCount = 11;
constexpr int kVertexComponentTypeCount = 5;

struct GLLevelEnumTables
{
    GLenumValue drawFramebuffer = 0;
    GLenumValue readFramebuffer = 0;
    GLenumValue texture2D = 0;
    GLenumValue texture3D = 0;
    GLenumValue textureCube = 0;
    GLenumValue vertexComponentTypes[kVertexComponentTypeCount] = {};
    GLenumValue bufferTargets[kGLBufferTargetCount] = {};
    GLenumValue objectKinds[kGLObjectKindCount] = {};
};

struct DeviceCaps;
GLLevelEnumTables BuildGLLevelEnumTables(int level, const DeviceCaps& caps);

// The entries of the fixed tables that descriptions index.
constexpr int kCompareFunctionCount = 9;
constexpr int kStencilOperationCount = 8;
constexpr int kBlendFactorCount = 11;
constexpr int kBlendOperationCount = 36;

// The fixed tables; an index outside a table is the caller's error, which
// debug builds assert.
GLenumValue GetGLCompareFunction(int function);
GLenumValue GetGLStencilOperation(int operation);
GLenumValue GetGLBlendFactor(int factor);
GLenumValue GetGLBlendOperation(int operation);
GLenumValue GetGLShaderStage(int stage);
// The stage of a GL shader kind, or kGLInvalidEnum.
GLenumValue GetShaderStageFromGL(GLenumValue glStage);
const char* GetGLShaderStageName(int stage);
GLenumValue GetGLPrimitiveKind(int primitive);
GLenumValue GetGLMinFilter(int filter, bool hasMipMaps);
GLenumValue GetGLMagFilter(int filter);
GLenumValue GetGLWrapMode(int wrap);
// Indices of the blit-buffers table.
enum GLBlitBuffersIndex : int
{
    kGLBlitColor = 0,
    kGLBlitDepth = 1,
    kGLBlitStencil = 2,
    kGLBlitColorAndDepth = 3,
};
GLenumValue GetGLBlitBuffers(int buffers);
GLenumValue GetGLCapability(int capability);
GLenumValue GetGLMemoryBarrierBit(int barrier);
uint32_t GetGLVertexFormatCode(int type);
uint32_t GetGLAttributeKindCode(int kind);
uint32_t GetGLComponentCountCode(int components);
