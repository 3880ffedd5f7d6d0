/*
 * Translates the engine's enumerations into GL values by using them as array indices. Values that
 * hold for every context sit in constant tables behind small getters, which check the index with
 * an assertion before reading. Values that depend on the level or capabilities are put together by
 * BuildGLLevelEnumTables and returned by value, so each caller owns its set. Because the position
 * in a table is the meaning, the order of entries must follow the engine's enumerations exactly;
 * the static assertions compare sizes and cannot notice two swapped entries.
 */
#include "Runtime/GfxDevice/opengles/GLEnumTables.h"

#include <iterator>

#include "Runtime/Core/Assert.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/VertexDeclaration.h"
#include "Runtime/GfxDevice/opengles/GLDispatchGLES.h"
#include "Runtime/GfxDevice/opengles/GLEntryPoints.h"
#include "Runtime/GfxDevice/opengles/GLESLevel.h"
#include "Runtime/GfxDevice/opengles/MemoryBarriersGLES.h"

namespace
{
// Both ends map to GL_ALWAYS: index 0 and index 8 give the same GL function, so the mapping cannot
// be reversed.
const GLenumValue kCompareFunctions[] = {GL_ALWAYS, GL_NEVER,    GL_LESS,   GL_EQUAL, GL_LEQUAL,
                                         GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
const GLenumValue kStencilOperations[] = {GL_KEEP, GL_ZERO,   GL_REPLACE,   GL_INCR,
                                          GL_DECR, GL_INVERT, GL_INCR_WRAP, GL_DECR_WRAP};
const GLenumValue kBlendFactors[] = {GL_ZERO,      GL_ONE,       GL_DST_COLOR,           GL_SRC_COLOR,
                                     GL_ONE_MINUS_DST_COLOR,     GL_SRC_ALPHA,           GL_ONE_MINUS_SRC_COLOR,
                                     GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA, GL_SRC_ALPHA_SATURATE,
                                     GL_ONE_MINUS_SRC_ALPHA};
// Short filler for indices that have no GL counterpart, which keeps the later entries at their
// right positions.
constexpr GLenumValue X = kGLInvalidEnum;
// Indices 0 to 4 are the core equations, 5 to 20 are filler, and 21 to 35 are the KHR advanced
// blend equations. For example, 21 gives GL_MULTIPLY_KHR and 35 gives GL_HSL_LUMINOSITY_KHR. The
// advanced ones need the blend_equation_advanced extension, which the lookup does not check.
const GLenumValue kBlendOperations[] = {
    GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT, GL_MIN, GL_MAX, X, X, X, X, X, X, X, X, X, X, X, X, X,
    X, X, X, GL_MULTIPLY_KHR, GL_SCREEN_KHR, GL_OVERLAY_KHR, GL_DARKEN_KHR, GL_LIGHTEN_KHR, GL_COLORDODGE_KHR,
    GL_COLORBURN_KHR, GL_HARDLIGHT_KHR, GL_SOFTLIGHT_KHR, GL_DIFFERENCE_KHR, GL_EXCLUSION_KHR, GL_HSL_HUE_KHR,
    GL_HSL_SATURATION_KHR, GL_HSL_COLOR_KHR, GL_HSL_LUMINOSITY_KHR};
// Read in both directions: GetGLShaderStage indexes it and GetShaderStageFromGL searches it, so
// the values must stay distinct.
const GLenumValue kShaderStages[] = {GL_VERTEX_SHADER,   GL_TESS_CONTROL_SHADER, GL_TESS_EVALUATION_SHADER,
                                     GL_GEOMETRY_SHADER, GL_FRAGMENT_SHADER,     GL_COMPUTE_SHADER};
// Runs parallel to kShaderStages; a stage found there indexes this table directly.
const char* const kShaderStageNames[] = {"vertex shader",
                                         "tessellation control shader",
                                         "tessellation evaluation shader",
                                         "geometry evaluation shader",
                                         "fragment evaluation shader",
                                         "compute evaluation shader"};
// Index 2 is filler, so it yields the same value as an index outside the table.
const GLenumValue kPrimitiveKinds[] = {GL_TRIANGLES, GL_TRIANGLE_STRIP, X, GL_LINES, GL_LINE_STRIP, GL_POINTS};
const GLenumValue kMinFilters[] = {GL_NEAREST, GL_LINEAR, X};
const GLenumValue kMinFiltersMipped[] = {GL_NEAREST_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_NEAREST,
                                         GL_LINEAR_MIPMAP_LINEAR};
// Magnification has no mipmap variants in GL, so filter 2 falls back to GL_LINEAR here while the
// mipped minification table gives it GL_LINEAR_MIPMAP_LINEAR.
const GLenumValue kMagFilters[] = {GL_NEAREST, GL_LINEAR, GL_LINEAR};
const GLenumValue kWrapModes[] = {GL_REPEAT, GL_CLAMP_TO_EDGE};
// These are mask bits, not enumerants, so one entry can name two buffers: index 3 is 0x4000 |
// 0x0100 = 0x4100.
const GLenumValue kBlitBuffers[] = {GL_COLOR_BUFFER_BIT, GL_DEPTH_BUFFER_BIT, GL_STENCIL_BUFFER_BIT,
                                    GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT};
// Desktop-only capabilities carry their desktop GL values.
const GLenumValue kCapabilities[] = {
    GL_BLEND,        0x0BF2 /*COLOR_LOGIC_OP*/, GL_CULL_FACE, GL_DEBUG_OUTPUT, GL_DEBUG_OUTPUT_SYNCHRONOUS,
    0x864F /*DEPTH_CLAMP*/, GL_DEPTH_TEST, GL_DITHER, 0x8DB9 /*FRAMEBUFFER_SRGB*/, 0x0B20 /*LINE_SMOOTH*/,
    0x809D /*MULTISAMPLE*/, GL_POLYGON_OFFSET_FILL, 0x2A02 /*POLYGON_OFFSET_LINE*/, 0x2A01 /*POLYGON_OFFSET_POINT*/,
    0x0B41 /*POLYGON_SMOOTH*/, 0x8F9D /*PRIMITIVE_RESTART*/, GL_PRIMITIVE_RESTART_FIXED_INDEX,
    GL_RASTERIZER_DISCARD, GL_SAMPLE_ALPHA_TO_COVERAGE, 0x809F /*SAMPLE_ALPHA_TO_ONE*/, GL_SAMPLE_COVERAGE,
    GL_SAMPLE_SHADING, GL_SAMPLE_MASK, GL_SCISSOR_TEST, GL_STENCIL_TEST, 0x884F /*TEXTURE_CUBE_MAP_SEAMLESS*/,
    0x8642 /*PROGRAM_POINT_SIZE*/, GL_ALPHA_TEST_QCOM};
const GLenumValue kBarrierBits[] = {
    GL_VERTEX_ATTRIB_ARRAY_BARRIER_BIT, GL_ELEMENT_ARRAY_BARRIER_BIT,   GL_UNIFORM_BARRIER_BIT,
    GL_TEXTURE_FETCH_BARRIER_BIT,       GL_SHADER_IMAGE_ACCESS_BARRIER_BIT, GL_COMMAND_BARRIER_BIT,
    GL_PIXEL_BUFFER_BARRIER_BIT,        GL_TEXTURE_UPDATE_BARRIER_BIT, GL_BUFFER_UPDATE_BARRIER_BIT,
    GL_FRAMEBUFFER_BARRIER_BIT,         GL_TRANSFORM_FEEDBACK_BARRIER_BIT, GL_ATOMIC_COUNTER_BARRIER_BIT,
    GL_SHADER_STORAGE_BARRIER_BIT};
// These codes use bits 4 to 6 and the component counts below use bits 2 and 3, so the two can be
// combined without overlap: type 2 with three components is 0x30 | 0x8 = 0x38. The codes do not
// rise with the index, so they cannot be computed by a shift.
const uint32_t kVertexFormatCodes[] = {0x00, 0x10, 0x30, 0x20, 0x40};
const uint32_t kComponentCountCodes[] = {0x0, 0x4, 0x8, 0xC};

// A new enumerator without a table entry stops the build here instead of reading past the array at
// run time. The checks written as a last enumerator plus one depend on that enumerator staying
// last.
static_assert(std::size(kCompareFunctions) == kCompareFunctionCount);
static_assert(std::size(kStencilOperations) == kStencilOperationCount);
static_assert(std::size(kBlendFactors) == kBlendFactorCount);
static_assert(std::size(kBlendOperations) == kBlendOperationCount);
static_assert(std::size(kShaderStages) == kGLShaderCompute + 1);
static_assert(std::size(kShaderStageNames) == kGLShaderCompute + 1);
static_assert(std::size(kPrimitiveKinds) == kPrimitivePoints + 1);
static_assert(std::size(kBlitBuffers) == kGLBlitColorAndDepth + 1);
static_assert(std::size(kCapabilities) == kGLCapabilityAlphaTestQCOM + 1);
static_assert(std::size(kBarrierBits) == kBarrierKindCount);
static_assert(std::size(kVertexFormatCodes) == kVertexFormatUInt32 + 1);
static_assert(kVertexComponentTypeCount == kVertexFormatUInt32 + 1);

// The entry of a fixed table, asserted inside it; the failure names the
// table and the lookup's line.
#define MOXEL_GL_TABLE_ENTRY(table, index) \
    (MOXEL_ASSERT((index) >= 0 && (index) < static_cast<int>(std::size(table))), table[index])
}  // namespace

GLLevelEnumTables BuildGLLevelEnumTables(int level, const DeviceCaps& caps)
{
    GLLevelEnumTables tables;
    const bool separateReadDraw = caps.gles.hasResolveBlit;
    // Without a resolve blit both names become GL_FRAMEBUFFER, the single binding point of ES 2.0.
    // Binding for reading then also replaces the draw binding.
    tables.drawFramebuffer = separateReadDraw ? GL_DRAW_FRAMEBUFFER : GL_FRAMEBUFFER;
    tables.readFramebuffer = separateReadDraw ? GL_READ_FRAMEBUFFER : GL_FRAMEBUFFER;
    tables.texture2D = GL_TEXTURE_2D;
    tables.texture3D = caps.has3DTextures ? GL_TEXTURE_3D : kGLInvalidEnum;
    tables.textureCube = GL_TEXTURE_CUBE_MAP;
    // The ES 2.0 half-float extension and ES 3.0 gave this type different numeric values, so the
    // level has to choose.
    const GLenumValue halfFloat = level == kGLESLevel20 ? GL_HALF_FLOAT_OES : GL_HALF_FLOAT;
    const GLenumValue componentTypes[] = {GL_FLOAT, halfFloat, GL_UNSIGNED_BYTE, GL_BYTE, GL_UNSIGNED_INT};
    // The ten plain targets come first, then the indexed kinds in the order of
    // GLIndexedBufferKind. Buffer code finds an indexed target as ten plus the kind: kind 2 reads
    // entry 12, GL_SHADER_STORAGE_BUFFER.
    const GLenumValue bufferTargets[] = {
        GL_ELEMENT_ARRAY_BUFFER, GL_ARRAY_BUFFER,        GL_COPY_WRITE_BUFFER,      GL_COPY_READ_BUFFER,
        GL_PIXEL_PACK_BUFFER,    GL_PIXEL_UNPACK_BUFFER, GL_DISPATCH_INDIRECT_BUFFER, GL_DRAW_INDIRECT_BUFFER,
        0x80EE /*parameter buffer*/, 0x9192 /*QUERY_BUFFER*/, GL_UNIFORM_BUFFER, GL_TRANSFORM_FEEDBACK_BUFFER,
        GL_SHADER_STORAGE_BUFFER, GL_ATOMIC_COUNTER_BUFFER};
    static_assert(std::size(componentTypes) == kVertexComponentTypeCount);
    static_assert(std::size(bufferTargets) == kGLBufferTargetCount);
    // The first six are the names EXT_debug_label expects; KHR_debug uses other values for the
    // same kinds, such as GL_BUFFER.
    const GLenumValue objectKinds[] = {
        GL_BUFFER_OBJECT_EXT, GL_SHADER_OBJECT_EXT, GL_PROGRAM_OBJECT_EXT, GL_VERTEX_ARRAY_OBJECT_EXT,
        GL_QUERY_OBJECT_EXT,  GL_PROGRAM_PIPELINE_OBJECT_EXT, GL_TRANSFORM_FEEDBACK, GL_SAMPLER, GL_TEXTURE,
        GL_RENDERBUFFER,      GL_FRAMEBUFFER};
    static_assert(std::size(objectKinds) == kGLObjectKindCount);
    // The values go through local arrays sized by their initializers, so the assertions above
    // catch a forgotten entry. Initializing the fixed-size members directly would quietly fill the
    // gap with zero.
    for (int i = 0; i < kVertexComponentTypeCount; ++i)
        tables.vertexComponentTypes[i] = componentTypes[i];
    for (int i = 0; i < kGLBufferTargetCount; ++i)
        tables.bufferTargets[i] = bufferTargets[i];
    for (int i = 0; i < kGLObjectKindCount; ++i)
        tables.objectKinds[i] = objectKinds[i];
    return tables;
}

// The macro writes its index argument out three times, so pass it plain values without side
// effects.
GLenumValue GetGLCompareFunction(int function) { return MOXEL_GL_TABLE_ENTRY(kCompareFunctions, function); }
GLenumValue GetGLStencilOperation(int operation) { return MOXEL_GL_TABLE_ENTRY(kStencilOperations, operation); }
GLenumValue GetGLBlendFactor(int factor) { return MOXEL_GL_TABLE_ENTRY(kBlendFactors, factor); }
GLenumValue GetGLBlendOperation(int operation) { return MOXEL_GL_TABLE_ENTRY(kBlendOperations, operation); }
GLenumValue GetGLShaderStage(int stage) { return MOXEL_GL_TABLE_ENTRY(kShaderStages, stage); }

GLenumValue GetShaderStageFromGL(GLenumValue glStage)
{
    // The position of the match is the engine stage: GL_FRAGMENT_SHADER is found at 4.
    for (GLenumValue stage = 0; stage < sizeof(kShaderStages) / sizeof(kShaderStages[0]); ++stage)
    {
        if (kShaderStages[stage] == glStage)
            return stage;
    }
    return kGLInvalidEnum;
}

const char* GetGLShaderStageName(int stage) { return MOXEL_GL_TABLE_ENTRY(kShaderStageNames, stage); }
GLenumValue GetGLPrimitiveKind(int primitive)
{
    const int count = static_cast<int>(sizeof(kPrimitiveKinds) / sizeof(kPrimitiveKinds[0]));
    // Unlike the asserting lookups, this one accepts an index from outside the table and answers
    // with the invalid value.
    return primitive >= 0 && primitive < count ? kPrimitiveKinds[primitive] : kGLInvalidEnum;
}
GLenumValue GetGLMinFilter(int filter, bool hasMipMaps)
{
    return hasMipMaps ? MOXEL_GL_TABLE_ENTRY(kMinFiltersMipped, filter) : MOXEL_GL_TABLE_ENTRY(kMinFilters, filter);
}
GLenumValue GetGLMagFilter(int filter) { return MOXEL_GL_TABLE_ENTRY(kMagFilters, filter); }
GLenumValue GetGLWrapMode(int wrap) { return MOXEL_GL_TABLE_ENTRY(kWrapModes, wrap); }
GLenumValue GetGLBlitBuffers(int buffers) { return MOXEL_GL_TABLE_ENTRY(kBlitBuffers, buffers); }
GLenumValue GetGLCapability(int capability) { return MOXEL_GL_TABLE_ENTRY(kCapabilities, capability); }
GLenumValue GetGLMemoryBarrierBit(int barrier) { return MOXEL_GL_TABLE_ENTRY(kBarrierBits, barrier); }
uint32_t GetGLVertexFormatCode(int type) { return MOXEL_GL_TABLE_ENTRY(kVertexFormatCodes, type); }
uint32_t GetGLAttributeKindCode(int kind) { return static_cast<uint32_t>(kind); }
// Counts run from 1 to 4 and are shifted down to the index: 3 components read entry 2, which is
// 0x8. A count of 0 becomes index -1 and trips the assertion.
uint32_t GetGLComponentCountCode(int components) { return MOXEL_GL_TABLE_ENTRY(kComponentCountCodes, components - 1); }
