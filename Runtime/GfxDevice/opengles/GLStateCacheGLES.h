// What the dispatch object last sent to GL: bindings and switches, so that a
// request equal to the cached value costs no GL call. A cached name of
// kGLUnknownName stands for a binding the cache does not know; the next
// request always reaches GL. While `cacheValid` is false (during a full
// reset) every cached operation reaches GL.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "Runtime/GfxDevice/opengles/DeviceCapsGLES.h"

struct GfxStencilStateDesc;

constexpr uint32_t kGLUnknownName = 0xFFFFFFFFu;
constexpr int kGLMaxTextureUnits = 32;
constexpr int kGLMaxVertexAttributes = 11;
constexpr int kGLUniformBufferBindingCount = 64;
constexpr int kGLTransformFeedbackBindingCount = 4;
constexpr int kGLStorageBufferBindingCount = 24;
constexpr int kGLAtomicCounterBindingCount = kMaxAtomicCounterBufferBindings;

// Engine texture target indices, as the dispatch object's texture target table numbers them.
enum GLTextureTargetIndex : int
{
    kGLTextureTarget2D = 2,
    kGLTextureTarget3D = 3,
    kGLTextureTargetCube = 4,
};

// The capabilities the device switches, as the capability table numbers them.
enum GLCapability : int
{
    kGLCapabilityBlend = 0,
    kGLCapabilityCullFace = 2,
    kGLCapabilityDepthTest = 6,
    kGLCapabilityDither = 7,
    kGLCapabilityPolygonOffsetFill = 11,
    kGLCapabilityRasterizerDiscard = 17,
    kGLCapabilityScissorTest = 23,
    kGLCapabilityStencilTest = 24,
    kGLCapabilityAlphaTestQCOM = 27,
};

// How a vertex attribute's components reach the shader.
enum GLAttributeKind : int
{
    kGLAttributeFloat = 0,
    kGLAttributeNormalized = 1,
    kGLAttributeInteger = 2,
};

// The two framebuffer bindings the cache keeps.
enum GLFramebufferBinding : int
{
    kGLDrawFramebuffer = 0,
    kGLReadFramebuffer = 1,
};

// The buffer targets, as the buffer target table numbers them.
enum GLBufferTarget : int
{
    kGLBufferTargetElementArray = 0,
    kGLBufferTargetArray = 1,
    kGLBufferTargetCopyWrite = 2,
    kGLBufferTargetCopyRead = 3,
    kGLBufferTargetPixelPack = 4,
    kGLBufferTargetPixelUnpack = 5,
    kGLBufferTargetDispatchIndirect = 6,
    kGLBufferTargetDrawIndirect = 7,
    kGLBufferTargetParameter = 8,
    kGLBufferTargetQuery = 9,
};
constexpr int kGLCachedBufferTargetCount = kGLBufferTargetQuery + 1;

// The indexed binding kinds of the buffer cache.
enum GLIndexedBufferKind : int
{
    kGLIndexedUniform = 0,
    kGLIndexedTransformFeedback = 1,
    kGLIndexedStorage = 2,
    kGLIndexedAtomicCounter = 3,
    kGLIndexedBufferKindCount = 4,
};

// Where a vertex attribute reads from; `format` packs kind (bits 0-1),
// components-1 (bits 2-3) and component type (bits 4-6).
struct GLVertexAttributeKey
{
    uint64_t offset = 0;
    int32_t stride = 0;
    uint32_t buffer = 0;
    uint8_t format = 0;

    bool operator==(const GLVertexAttributeKey& other) const
    {
        return offset == other.offset && stride == other.stride && buffer == other.buffer && format == other.format;
    }
};

// The vertex input one vertex array object holds: which attribute arrays are
// enabled and where each reads from, and its element array buffer.
// `knownAttributes` marks the locations whose enabled state is known; a
// pointer or element buffer of kGLUnknownName is unknown.
struct GLVertexArrayRecord
{
    GLVertexAttributeKey attribute[kGLMaxVertexAttributes] = {};
    uint32_t enabledAttributes = 0;
    uint32_t knownAttributes = 0;
    uint32_t elementArrayBuffer = kGLUnknownName;

    // A vertex array the cache has not seen: nothing about it is known.
    static GLVertexArrayRecord Unknown()
    {
        GLVertexArrayRecord record;
        for (GLVertexAttributeKey& key : record.attribute)
            key.buffer = kGLUnknownName;
        return record;
    }
};

struct GLStateCacheGLES
{
    // ---- Programs, capabilities, textures, samplers, framebuffers, vertex input ----
    uint32_t currentProgram = 0;
    bool programUsesPatches = false;
    uint32_t framebufferBinding[2] = {0, 0};  // 0 draw, 1 read
    uint32_t vertexArrayBinding = 0;
    uint32_t contextVertexArray = 0;
    // The bound vertex array's input, and that of the others the cache has
    // seen, so that switching between vertex arrays keeps their calls skipped.
    GLVertexArrayRecord vertexInput = GLVertexArrayRecord::Unknown();
    std::unordered_map<uint32_t, GLVertexArrayRecord> otherVertexArrays;
    int patchVertices = -1;
    uint64_t enabledCapabilities = 0;
    int activeTextureUnit = 0;
    uint32_t textureName[kGLMaxTextureUnits] = {};
    int textureTarget[kGLMaxTextureUnits] = {};
    uint32_t samplerBinding[kGLMaxTextureUnits] = {};

    // ---- Buffers ----
    // The element array's entry is unused: that binding is the bound vertex
    // array's (vertexInput.elementArrayBuffer).
    uint32_t bufferBinding[kGLCachedBufferTargetCount] = {};
    uint32_t uniformBufferBinding[kGLUniformBufferBindingCount] = {};
    uint32_t transformFeedbackBufferBinding[kGLTransformFeedbackBindingCount] = {};
    uint32_t storageBufferBinding[kGLStorageBufferBindingCount] = {};
    uint32_t atomicCounterBufferBinding[kGLAtomicCounterBindingCount] = {};

    // ---- Render states ----
    int cullMode = 0;
    const GfxStencilStateDesc* stencilState = nullptr;
    int stencilRef = 0;

    bool cacheValid = false;

    GLStateCacheGLES()
    {
        for (int& target : textureTarget)
            target = kGLTextureTarget2D;
    }
};

// The cache's entry for a plain buffer target (mutable or read-only, as the
// cache is): the element array's belongs to the bound vertex array.
template <class Cache>
auto& BufferBindingEntry(Cache& cache, int target)
{
    return target == kGLBufferTargetElementArray ? cache.vertexInput.elementArrayBuffer : cache.bufferBinding[target];
}

// Whether a caller's index fits a cache of `count` entries; logs the request
// it refuses, naming `what`.
bool GLCacheIndexInRange(const char* what, int index, int count);
