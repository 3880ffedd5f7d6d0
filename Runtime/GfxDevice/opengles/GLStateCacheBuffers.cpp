// Cached buffer bindings (the plain targets and the indexed binding points)
// and the buffer object operations, which all go through the upload target.
#include <algorithm>
#include <iterator>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/opengles/GLDispatchGLES.h"

namespace
{
// The level tables list the indexed targets after the ten plain ones.
constexpr int kFirstIndexedBufferTarget = kGLCachedBufferTargetCount;
// Sizes of the cache's arrays, in GLIndexedBufferKind order. IndexedCache, the names below and the
// level tables' indexed targets all rely on that same order.
const int kIndexedBindingCounts[] = {
    kGLUniformBufferBindingCount, kGLTransformFeedbackBindingCount, kGLStorageBufferBindingCount,
    kGLAtomicCounterBindingCount};
static_assert(std::size(kIndexedBindingCounts) == kGLIndexedBufferKindCount);
const char* const kIndexedBindingNames[] = {
    "uniform buffer binding point", "transform feedback buffer binding point", "storage buffer binding point",
    "atomic counter buffer binding point"};
static_assert(std::size(kIndexedBindingNames) == kGLIndexedBufferKindCount);
constexpr uint32_t kAllTransformDirtyBits = 7;

// Mutable or read-only, as the cache is.
template <typename Cache>
auto IndexedCache(Cache& cache, GLIndexedBufferKind kind) -> decltype(&cache.uniformBufferBinding[0])
{
    decltype(&cache.uniformBufferBinding[0]) const tables[kGLIndexedBufferKindCount] = {cache.uniformBufferBinding, cache.transformFeedbackBufferBinding,
                                                         cache.storageBufferBinding, cache.atomicCounterBufferBinding};
    return tables[kind];
}

// The binding points the context offers of a kind, never more than the cache holds.
int IndexedLimit(const DeviceCaps& caps, GLIndexedBufferKind kind)
{
    // A kind the context lacks keeps a limit of 0, so loops over its binding points do nothing and
    // BindIndexedBuffer rejects every index.
    int reported = 0;
    switch (kind)
    {
        case kGLIndexedUniform: reported = caps.gles.hasUniformBuffers ? caps.gles.maxUniformBufferBindings : 0; break;
        case kGLIndexedTransformFeedback:
            reported = caps.hasTransformFeedback ? caps.gles.maxTransformFeedbackBuffers : 0;
            break;
        case kGLIndexedStorage: reported = caps.hasComputeShaders ? caps.gles.maxShaderStorageBufferBindings : 0; break;
        case kGLIndexedAtomicCounter:
            reported = caps.hasComputeShaders ? caps.gles.maxAtomicCounterBufferBindings : 0;
            break;
        default: break;
    }
    // A driver may report more points than the cache stores; the surplus is not offered. A
    // negative report becomes 0.
    return std::clamp(reported, 0, kIndexedBindingCounts[kind]);
}
}  // namespace

void GLDispatchGLES::BindBuffer(int target, uint32_t buffer)
{
    if (!GLCacheIndexInRange("buffer target", target, kGLCachedBufferTargetCount))
        return;
    // A reference into the cache, so the assignment below updates the stored binding in place.
    uint32_t& cached = BufferBindingEntry(m_Cache, target);
    // While the cache is not valid, an equal name proves nothing about GL's state, so the bind is
    // issued anyway and the entry refreshed.
    if (m_Cache.cacheValid && cached == buffer)
        return;
    cached = buffer;
    gl.glBindBuffer(m_LevelTables.bufferTargets[target], buffer);
    // A real change of element buffer also sets the three low bits in the flags m_TransformDirty
    // points to, when such flags are attached. A skipped redundant bind leaves them alone.
    if (target == kGLBufferTargetElementArray && m_TransformDirty != nullptr)
        *m_TransformDirty |= kAllTransformDirtyBits;
}

void GLDispatchGLES::ResetBufferBindings()
{
    const DeviceCaps& caps = *m_Caps;
    // No real buffer carries the unknown name, so the two BindBuffer calls below differ from the
    // cached value and do reach GL.
    std::fill(std::begin(m_Cache.bufferBinding), std::end(m_Cache.bufferBinding), kGLUnknownName);
    // The element buffer binding is part of vertex array state in GL, so it is kept with the
    // vertex input and needs its own reset.
    m_Cache.vertexInput.elementArrayBuffer = kGLUnknownName;
    BindBuffer(kGLBufferTargetElementArray, 0);
    BindBuffer(kGLBufferTargetArray, 0);
    // Bound in GL without entering the cache: these stay unknown.
    if (caps.gles.hasDrawIndirect)
        gl.glBindBuffer(GL_DRAW_INDIRECT_BUFFER, 0);
    if (caps.gles.hasBufferCopy)
    {
        gl.glBindBuffer(GL_COPY_READ_BUFFER, 0);
        gl.glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
    }
    for (int kind = 0; kind < kGLIndexedBufferKindCount; ++kind)
    {
        const auto indexed = static_cast<GLIndexedBufferKind>(kind);
        // The limit is 0 for unsupported kinds, so this issues no bind to a target the context
        // does not know.
        for (int index = 0; index < IndexedLimit(caps, indexed); ++index)
            BindIndexedBuffer(indexed, index, 0);
    }
    if (caps.hasComputeShaders)
        gl.glBindBuffer(GL_DISPATCH_INDIRECT_BUFFER, 0);
}

uint32_t GLDispatchGLES::GetIndexedBufferBinding(GLIndexedBufferKind kind, int index) const
{
    // Checks against the cache's size, not the context's limit, as this reads memory and makes no
    // GL call. An index outside the cache gives kGLUnknownName, which matches no real buffer.
    if (kind < 0 || kind >= kGLIndexedBufferKindCount || index < 0 || index >= kIndexedBindingCounts[kind])
        return kGLUnknownName;
    return IndexedCache(m_Cache, kind)[index];
}

void GLDispatchGLES::BindIndexedBuffer(GLIndexedBufferKind kind, int index, uint32_t buffer)
{
    // Binding points come from callers (programs, compute, skinning): one
    // outside the cache would write past it, one outside the context fails in GL.
    if (!GLCacheIndexInRange(kIndexedBindingNames[kind], index, IndexedLimit(*m_Caps, kind)))
        return;
    uint32_t& cached = IndexedCache(m_Cache, kind)[index];
    if (m_Cache.cacheValid && cached == buffer)
        return;
    cached = buffer;
    // glBindBufferBase also changes the target's general binding. The four indexed targets are not
    // among the plain ones the cache keeps, so no cached entry goes stale.
    gl.glBindBufferBase(m_LevelTables.bufferTargets[kFirstIndexedBufferTarget + kind], static_cast<GLuint>(index),
                        buffer);
}

void GLDispatchGLES::BindUniformBuffer(int index, uint32_t buffer) { BindIndexedBuffer(kGLIndexedUniform, index, buffer); }
void GLDispatchGLES::BindTransformFeedbackBuffer(int index, uint32_t buffer)
{
    BindIndexedBuffer(kGLIndexedTransformFeedback, index, buffer);
}
void GLDispatchGLES::BindStorageBuffer(int index, uint32_t buffer) { BindIndexedBuffer(kGLIndexedStorage, index, buffer); }
void GLDispatchGLES::BindAtomicCounterBuffer(int index, uint32_t buffer)
{
    BindIndexedBuffer(kGLIndexedAtomicCounter, index, buffer);
}

uint32_t GLDispatchGLES::BindUploadBuffer(uint32_t buffer)
{
    // Uploads use a plain target and not the element one, whose binding belongs to the current
    // vertex array and would be changed by an upload. The GL target is returned so that the bind
    // can sit inside the call that needs it.
    BindBuffer(m_UploadTarget == GL_COPY_WRITE_BUFFER ? kGLBufferTargetCopyWrite : kGLBufferTargetArray, buffer);
    return m_UploadTarget;
}

void GLDispatchGLES::BindElementBuffer(uint32_t buffer) { BindBuffer(kGLBufferTargetElementArray, buffer); }
void GLDispatchGLES::BindDrawIndirectBuffer(uint32_t buffer) { BindBuffer(kGLBufferTargetDrawIndirect, buffer); }

uint32_t GLDispatchGLES::CreateBuffer(intptr_t size, const void* data, uint32_t usage)
{
    GLuint buffer = 0;
    gl.glGenBuffers(1, &buffer);
    // The argument is evaluated before the call, so the new buffer is bound by the time its
    // storage is allocated. It stays bound to the upload target afterwards.
    gl.glBufferData(BindUploadBuffer(buffer), size, data, usage);
    return buffer;
}

void GLDispatchGLES::BufferData(uint32_t buffer, intptr_t size, const void* data, uint32_t usage)
{
    gl.glBufferData(BindUploadBuffer(buffer), size, data, usage);
}

void GLDispatchGLES::BufferSubData(uint32_t buffer, intptr_t offset, intptr_t size, const void* data)
{
    gl.glBufferSubData(BindUploadBuffer(buffer), offset, size, data);
}

void* GLDispatchGLES::MapBufferRange(uint32_t buffer, intptr_t offset, intptr_t length, uint32_t access)
{
    // The slot is empty on a context without the function, and callers must be ready for a null
    // pointer.
    if (gl.glMapBufferRange == nullptr)
    {
        LogError("OpenGL ES: this context cannot map buffer ranges.");
        return nullptr;
    }
    return gl.glMapBufferRange(BindUploadBuffer(buffer), offset, length, access);
}

void GLDispatchGLES::UnmapBuffer(uint32_t buffer)
{
    // The buffer is bound again by name, so other uploads may take place between mapping and
    // unmapping.
    if (gl.glUnmapBuffer != nullptr)
        gl.glUnmapBuffer(BindUploadBuffer(buffer));
}

void GLDispatchGLES::FlushMappedBufferRange(uint32_t buffer, intptr_t offset, intptr_t length)
{
    // GL counts this offset from the start of the mapped range, not of the buffer: after mapping
    // at 256, flushing from byte 300 of the buffer takes offset 44.
    if (gl.glFlushMappedBufferRange != nullptr)
        gl.glFlushMappedBufferRange(BindUploadBuffer(buffer), offset, length);
}

void GLDispatchGLES::CopyBufferSubData(uint32_t source, uint32_t destination, intptr_t readOffset,
                                       intptr_t writeOffset, intptr_t size)
{
    if (!m_Caps->gles.hasBufferCopy)
    {
        LogError("OpenGL ES: this context cannot copy between buffers.");
        return;
    }
    // The copy below writes to GL_COPY_WRITE_BUFFER, so it depends on that being the upload target
    // whenever hasBufferCopy is set.
    BindUploadBuffer(destination);
    BindBuffer(kGLBufferTargetCopyRead, source);
    gl.glCopyBufferSubData(GL_COPY_READ_BUFFER, GL_COPY_WRITE_BUFFER, readOffset, writeOffset, size);
}

void GLDispatchGLES::DeleteBuffer(uint32_t& buffer)
{
    if (buffer == 0 || buffer == kGLUnknownName)
        return;
    const DeviceCaps& caps = *m_Caps;
    // Indexed by plain target: element, array, copy write, copy read, pixel pack, pixel unpack,
    // dispatch indirect, draw indirect and two more. A false entry means the cache is corrected
    // without calling GL, so a target the context may not know is not passed to it.
    const bool unbindInGL[kGLCachedBufferTargetCount] = {
        true, true, caps.gles.hasBufferCopy, caps.gles.hasBufferCopy, false, false, caps.hasComputeShaders,
        caps.gles.hasDrawIndirect, false, false};
    for (int target = 0; target < kGLCachedBufferTargetCount; ++target)
    {
        if (BufferBindingEntry(m_Cache, target) != buffer)
            continue;
        if (unbindInGL[target])
            BindBuffer(target, 0);
        else
            BufferBindingEntry(m_Cache, target) =
                0;  // GL drops a deleted buffer's binding itself; the name may come back
    }
    // GL unbinds a deleted element buffer only from the bound vertex array:
    // the others keep the name, which may come back, so their binding is unknown.
    for (auto& [vertexArray, record] : m_Cache.otherVertexArrays)
    {
        if (record.elementArrayBuffer == buffer)
            record.elementArrayBuffer = kGLUnknownName;
    }
    for (int kind = 0; kind < kGLIndexedBufferKindCount; ++kind)
    {
        const auto indexed = static_cast<GLIndexedBufferKind>(kind);
        uint32_t* bindings = IndexedCache(m_Cache, indexed);
        for (int index = 0; index < IndexedLimit(caps, indexed); ++index)
        {
            // One buffer can sit on several binding points and under several kinds, so the search
            // goes on after a match.
            if (bindings[index] == buffer)
            {
                bindings[index] = 0;
                gl.glBindBufferBase(m_LevelTables.bufferTargets[kFirstIndexedBufferTarget + kind],
                                    static_cast<GLuint>(index), 0);
            }
        }
    }
    // GL takes a pointer to the names, and the handle itself is overwritten right after.
    const GLuint name = buffer;
    gl.glDeleteBuffers(1, &name);
    // Makes a second DeleteBuffer on this handle return at the first test, even if GL has given
    // the old name to a new buffer.
    buffer = kGLUnknownName;
}
