// GLBufferBindingCache: the buffer half of the GL state cache. It remembers
// which buffer each target and each indexed binding point holds, skips binds
// that would change nothing, and creates, fills, maps, copies and deletes
// buffer objects through one upload target so that uploads never disturb the
// array and element-array bindings the vertex input relies on.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/GfxDevice/opengles/GLEntryPoints.h"

struct DeviceCaps;

// A GL name that no object has: a cache entry holding it always reaches GL,
// and a caller's name becomes it when the object is deleted.
constexpr uint32_t kGLNameUnknown = 0xFFFFFFFFu;

// The ten plain buffer targets the cache tracks.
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
    kGLPlainBufferTargetCount = 10,
};

// The indexed binding kinds and how many points the cache keeps of each.
enum GLIndexedBufferKind : int
{
    kGLIndexedUniform = 0,
    kGLIndexedTransformFeedback = 1,
    kGLIndexedStorage = 2,
    kGLIndexedAtomicCounter = 3,
    kGLIndexedBufferKindCount = 4,
};
constexpr int kGLUniformBufferBindingCount = 64;
constexpr int kGLTransformFeedbackBufferBindingCount = 4;
constexpr int kGLStorageBufferBindingCount = 24;
constexpr int kGLAtomicCounterBufferBindingCount = 8;
static_assert(kGLUniformBufferBindingCount >= kGLStorageBufferBindingCount &&
              kGLUniformBufferBindingCount >= kGLAtomicCounterBufferBindingCount &&
              kGLUniformBufferBindingCount >= kGLTransformFeedbackBufferBindingCount);

class GLBufferBindingCache
{
public:
    // The entry points and capabilities of the dispatch object that owns the
    // cache; the upload target is GL_COPY_WRITE_BUFFER or GL_ARRAY_BUFFER.
    void Init(const GLEntryPoints& gl, const DeviceCaps& caps, GLenum uploadTarget);
    // A real change of the element-array binding sets all three bits here.
    void SetTransformDirtyFlags(uint32_t* transformDirty) { m_TransformDirty = transformDirty; }

    // Part of the full reset: every request reaches GL until Reset ends.
    void Invalidate() { m_Valid = false; }
    // Brings the plain targets and the indexed binding points into agreement
    // with GL (all bound to 0, or unknown where GL is left alone).
    void Reset();

    GLenum BindUploadBuffer(uint32_t buffer);
    void BindElementBuffer(uint32_t buffer);
    void BindArrayBuffer(uint32_t buffer);
    void BindDrawIndirectBuffer(uint32_t buffer);
    // Binding points outside the cache or the context's limit are logged and
    // ignored.
    void BindUniformBuffer(int index, uint32_t buffer);
    void BindTransformFeedbackBuffer(int index, uint32_t buffer);
    void BindStorageBuffer(int index, uint32_t buffer);
    void BindAtomicCounterBuffer(int index, uint32_t buffer);

    uint32_t CreateBuffer(GLsizeiptr size, const void* data, GLenum usage);
    void BufferData(uint32_t buffer, GLsizeiptr size, const void* data, GLenum usage);
    void BufferSubData(uint32_t buffer, GLintptr offset, GLsizeiptr size, const void* data);
    void* MapBufferRange(uint32_t buffer, GLintptr offset, GLsizeiptr length, GLbitfield access);
    void UnmapBuffer(uint32_t buffer);
    void FlushMappedBufferRange(uint32_t buffer, GLintptr offset, GLsizeiptr length);
    void CopyBufferSubData(uint32_t source, uint32_t destination, GLintptr readOffset, GLintptr writeOffset,
                           GLsizeiptr size);
    // Clears every binding that holds the name, in the cache and in GL, then
    // deletes it; the caller's name becomes kGLNameUnknown. 0 and unknown
    // names are ignored.
    void DeleteBuffer(uint32_t& buffer);

    uint32_t GetBinding(GLBufferTarget target) const { return m_Bindings[target]; }
    uint32_t GetIndexedBinding(GLIndexedBufferKind kind, int index) const;

private:
    void BindTarget(int target, uint32_t buffer);
    void BindIndexed(GLIndexedBufferKind kind, int index, uint32_t buffer);
    int IndexedLimit(GLIndexedBufferKind kind) const;
    void MarkTransformDirty();

    const GLEntryPoints* m_GL = nullptr;
    GLenum m_UploadTarget = GL_ARRAY_BUFFER;
    int m_UploadTargetIndex = kGLBufferTargetArray;
    bool m_Valid = false;
    bool m_HasBufferCopy = false;
    bool m_HasDrawIndirect = false;
    bool m_HasComputeShaders = false;
    bool m_HasUniformBuffers = false;
    bool m_HasTransformFeedback = false;
    int m_Limits[kGLIndexedBufferKindCount] = {};
    uint32_t* m_TransformDirty = nullptr;

    uint32_t m_Bindings[kGLPlainBufferTargetCount] = {};
    // Each kind uses the first kIndexed...Count entries of its row.
    uint32_t m_IndexedBindings[kGLIndexedBufferKindCount][kGLUniformBufferBindingCount] = {};
};
