/*
 * Shadows which buffer is bound to each GL target so that a repeated bind costs no GL call. Plain
 * targets go through BindTarget and indexed points through BindIndexed; both compare against the
 * cached name, store the new one and only then call GL. Uploads, mapping and flushing first bind
 * their buffer to one upload target chosen in Init, so they share the same cache. Init must come
 * first because it supplies the entry points and limits, and Reset then brings GL and the cache
 * into a known state. Until Reset has finished, no bind is skipped.
 */
#include "Runtime/GfxDevice/opengles/GLBufferBindingCache.h"

#include <algorithm>
#include <string>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/GfxDevice/DeviceCaps.h"

namespace
{
// Indexed by the kGLBufferTarget constants, in step with m_Bindings and the `told` table in
// DeleteBuffer; a reordering here must be repeated there.
const GLenum kPlainBufferTargets[kGLPlainBufferTargetCount] = {
    GL_ELEMENT_ARRAY_BUFFER, GL_ARRAY_BUFFER,        GL_COPY_WRITE_BUFFER,        GL_COPY_READ_BUFFER,
    GL_PIXEL_PACK_BUFFER,    GL_PIXEL_UNPACK_BUFFER, GL_DISPATCH_INDIRECT_BUFFER, GL_DRAW_INDIRECT_BUFFER,
    0x80EE /*parameter buffer*/, 0x9192 /*query buffer*/};
const GLenum kIndexedBufferTargets[kGLIndexedBufferKindCount] = {GL_UNIFORM_BUFFER, GL_TRANSFORM_FEEDBACK_BUFFER,
                                                                  GL_SHADER_STORAGE_BUFFER, GL_ATOMIC_COUNTER_BUFFER};
const int kIndexedBindingCounts[kGLIndexedBufferKindCount] = {
    kGLUniformBufferBindingCount, kGLTransformFeedbackBufferBindingCount, kGLStorageBufferBindingCount,
    kGLAtomicCounterBufferBindingCount};
const char* const kIndexedKindNames[kGLIndexedBufferKindCount] = {"uniform", "transform feedback", "storage",
                                                                   "atomic counter"};
constexpr uint32_t kAllTransformBits = 7;
}  // namespace

void GLBufferBindingCache::Init(const GLEntryPoints& gl, const DeviceCaps& caps, GLenum uploadTarget)
{
    // Only the address is kept, so the entry point table must outlive this cache.
    m_GL = &gl;
    m_UploadTarget = uploadTarget;
    // The slot has to name the same target as m_UploadTarget. With GL_ARRAY_BUFFER, uploads and
    // BindArrayBuffer share one slot, so an upload replaces the array binding and the next
    // BindArrayBuffer sees that and rebinds.
    m_UploadTargetIndex = uploadTarget == GL_COPY_WRITE_BUFFER ? kGLBufferTargetCopyWrite : kGLBufferTargetArray;
    m_HasBufferCopy = caps.gles.hasBufferCopy;
    m_HasDrawIndirect = caps.gles.hasDrawIndirect;
    m_HasComputeShaders = caps.hasComputeShaders;
    m_HasUniformBuffers = caps.gles.hasUniformBuffers;
    m_HasTransformFeedback = caps.hasTransformFeedback;
    // A binding point is usable only when the context has the feature, the
    // context offers the point and the cache can track it.
    const int reported[kGLIndexedBufferKindCount] = {
        m_HasUniformBuffers ? caps.gles.maxUniformBufferBindings : 0,
        m_HasTransformFeedback ? caps.gles.maxTransformFeedbackBuffers : 0,
        m_HasComputeShaders ? caps.gles.maxShaderStorageBufferBindings : 0,
        m_HasComputeShaders ? caps.gles.maxAtomicCounterBufferBindings : 0};
    // For example, if the context reports 72 points and the array holds 16, the limit is 16; if it
    // reports 8, the limit is 8. A missing feature gives 0, which makes BindIndexed refuse every
    // index of that kind.
    for (int kind = 0; kind < kGLIndexedBufferKindCount; ++kind)
        m_Limits[kind] = std::clamp(reported[kind], 0, kIndexedBindingCounts[kind]);
    m_Valid = false;
}

void GLBufferBindingCache::Reset()
{
    // Must precede the binds below: an entry already cached as 0 would otherwise match and be
    // skipped, even if GL holds another buffer there.
    m_Valid = false;
    // An unknown name matches no real buffer, so targets that are not rebound here still reach GL
    // on their first bind after the cache becomes valid.
    std::fill(std::begin(m_Bindings), std::end(m_Bindings), kGLNameUnknown);
    BindElementBuffer(0);
    BindArrayBuffer(0);
    // Bound in GL without entering the cache: these stay unknown.
    if (m_HasDrawIndirect)
        m_GL->glBindBuffer(GL_DRAW_INDIRECT_BUFFER, 0);
    if (m_HasBufferCopy)
    {
        m_GL->glBindBuffer(GL_COPY_READ_BUFFER, 0);
        m_GL->glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
    }
    for (int kind = 0; kind < kGLIndexedBufferKindCount; ++kind)
    {
        for (int index = 0; index < m_Limits[kind]; ++index)
            BindIndexed(static_cast<GLIndexedBufferKind>(kind), index, 0);
    }
    if (m_HasComputeShaders)
        m_GL->glBindBuffer(GL_DISPATCH_INDIRECT_BUFFER, 0);
    m_Valid = true;
}

void GLBufferBindingCache::MarkTransformDirty()
{
    // The dirty mask is optional and belongs to someone else. The bits are ORed in, so others
    // already set survive.
    if (m_TransformDirty != nullptr)
        *m_TransformDirty |= kAllTransformBits;
}

void GLBufferBindingCache::BindTarget(int target, uint32_t buffer)
{
    if (m_Valid && m_Bindings[target] == buffer)
        return;
    // Reached only when the binding changes or the cache is not valid, so a redundant element
    // buffer bind does not dirty the transform state.
    m_Bindings[target] = buffer;
    m_GL->glBindBuffer(kPlainBufferTargets[target], buffer);
    if (target == kGLBufferTargetElementArray)
        MarkTransformDirty();
}

GLenum GLBufferBindingCache::BindUploadBuffer(uint32_t buffer)
{
    BindTarget(m_UploadTargetIndex, buffer);
    return m_UploadTarget;
}

void GLBufferBindingCache::BindElementBuffer(uint32_t buffer) { BindTarget(kGLBufferTargetElementArray, buffer); }
void GLBufferBindingCache::BindArrayBuffer(uint32_t buffer) { BindTarget(kGLBufferTargetArray, buffer); }
void GLBufferBindingCache::BindDrawIndirectBuffer(uint32_t buffer) { BindTarget(kGLBufferTargetDrawIndirect, buffer); }

int GLBufferBindingCache::IndexedLimit(GLIndexedBufferKind kind) const { return m_Limits[kind]; }

uint32_t GLBufferBindingCache::GetIndexedBinding(GLIndexedBufferKind kind, int index) const
{
    // Checked against the array size, not the context limit, because this only guards the read.
    if (index < 0 || index >= kIndexedBindingCounts[kind])
        return kGLNameUnknown;
    return m_IndexedBindings[kind][index];
}

void GLBufferBindingCache::BindIndexed(GLIndexedBufferKind kind, int index, uint32_t buffer)
{
    // Binding points come from callers (programs, compute, skinning): one
    // outside the cache would write past it, one outside the context fails in GL.
    if (index < 0 || index >= IndexedLimit(kind))
    {
        const std::string message = std::string("OpenGL ES: ") + kIndexedKindNames[kind] + " buffer binding point " +
                                    std::to_string(index) + " is outside 0.." +
                                    std::to_string(IndexedLimit(kind) - 1) + "; the bind is ignored.";
        LogError(message.c_str());
        return;
    }
    uint32_t& cached = m_IndexedBindings[kind][index];
    if (m_Valid && cached == buffer)
        return;
    cached = buffer;
    // This call also changes the general binding of the same target. No plain slot goes stale,
    // since none of the four indexed targets is in kPlainBufferTargets.
    m_GL->glBindBufferBase(kIndexedBufferTargets[kind], static_cast<GLuint>(index), buffer);
}

void GLBufferBindingCache::BindUniformBuffer(int index, uint32_t buffer) { BindIndexed(kGLIndexedUniform, index, buffer); }
void GLBufferBindingCache::BindTransformFeedbackBuffer(int index, uint32_t buffer)
{
    BindIndexed(kGLIndexedTransformFeedback, index, buffer);
}
void GLBufferBindingCache::BindStorageBuffer(int index, uint32_t buffer) { BindIndexed(kGLIndexedStorage, index, buffer); }
void GLBufferBindingCache::BindAtomicCounterBuffer(int index, uint32_t buffer)
{
    BindIndexed(kGLIndexedAtomicCounter, index, buffer);
}

uint32_t GLBufferBindingCache::CreateBuffer(GLsizeiptr size, const void* data, GLenum usage)
{
    GLuint buffer = 0;
    m_GL->glGenBuffers(1, &buffer);
    // The new buffer stays bound to the upload target afterwards. Null `data` allocates the
    // storage with undefined contents.
    const GLenum target = BindUploadBuffer(buffer);
    m_GL->glBufferData(target, size, data, usage);
    return buffer;
}

void GLBufferBindingCache::BufferData(uint32_t buffer, GLsizeiptr size, const void* data, GLenum usage)
{
    // The argument is evaluated before the call is made, so the buffer is already bound when GL
    // acts on the target. The functions below rely on the same order.
    m_GL->glBufferData(BindUploadBuffer(buffer), size, data, usage);
}

void GLBufferBindingCache::BufferSubData(uint32_t buffer, GLintptr offset, GLsizeiptr size, const void* data)
{
    m_GL->glBufferSubData(BindUploadBuffer(buffer), offset, size, data);
}

void* GLBufferBindingCache::MapBufferRange(uint32_t buffer, GLintptr offset, GLsizeiptr length, GLbitfield access)
{
    if (m_GL->glMapBufferRange == nullptr)
    {
        LogError("OpenGL ES: this context cannot map buffer ranges.");
        return nullptr;
    }
    return m_GL->glMapBufferRange(BindUploadBuffer(buffer), offset, length, access);
}

void GLBufferBindingCache::UnmapBuffer(uint32_t buffer)
{
    // Unmapping acts on whatever the target holds, and other uploads may have run since the
    // mapping, so the buffer is bound again.
    if (m_GL->glUnmapBuffer != nullptr)
        m_GL->glUnmapBuffer(BindUploadBuffer(buffer));
}

void GLBufferBindingCache::FlushMappedBufferRange(uint32_t buffer, GLintptr offset, GLsizeiptr length)
{
    if (m_GL->glFlushMappedBufferRange != nullptr)
        m_GL->glFlushMappedBufferRange(BindUploadBuffer(buffer), offset, length);
}

void GLBufferBindingCache::CopyBufferSubData(uint32_t source, uint32_t destination, GLintptr readOffset,
                                             GLintptr writeOffset, GLsizeiptr size)
{
    if (!m_HasBufferCopy)
    {
        LogError("OpenGL ES: this context cannot copy between buffers.");
        return;
    }
    BindUploadBuffer(destination);
    // The source has its own slot, so binding it does not displace the destination.
    BindTarget(kGLBufferTargetCopyRead, source);
    m_GL->glCopyBufferSubData(GL_COPY_READ_BUFFER, GL_COPY_WRITE_BUFFER, readOffset, writeOffset, size);
}

// Clears each cached binding of the buffer before deleting it. GL may hand out the same name
// again: if 7 were deleted but still cached, binding a new buffer 7 would be skipped while GL had
// 0 bound. The caller's variable becomes kGLNameUnknown, so a second call with it does nothing.
void GLBufferBindingCache::DeleteBuffer(uint32_t& buffer)
{
    if (buffer == 0 || buffer == kGLNameUnknown)
        return;
    const bool told[kGLPlainBufferTargetCount] = {true,  true,  m_HasBufferCopy, m_HasBufferCopy, false, false,
                                                  m_HasComputeShaders, m_HasDrawIndirect, false, false};
    for (int target = 0; target < kGLPlainBufferTargetCount; ++target)
    {
        if (m_Bindings[target] != buffer)
            continue;
        // The cached name differs from 0 here, so BindTarget does reach GL, and for the element
        // array it also marks the transform state dirty.
        if (told[target])
            BindTarget(target, 0);
        else
            m_Bindings[target] = 0;  // GL drops the binding of a deleted buffer itself
    }
    for (int kind = 0; kind < kGLIndexedBufferKindCount; ++kind)
    {
        uint32_t* bindings = m_IndexedBindings[kind];
        // One buffer may sit at several points, so the search does not stop at the first match.
        // Points past the limit need no visit because BindIndexed never fills them.
        for (int index = 0; index < IndexedLimit(static_cast<GLIndexedBufferKind>(kind)); ++index)
        {
            if (bindings[index] == buffer)
            {
                bindings[index] = 0;
                m_GL->glBindBufferBase(kIndexedBufferTargets[kind], static_cast<GLuint>(index), 0);
            }
        }
    }
    const GLuint name = buffer;
    m_GL->glDeleteBuffers(1, &name);
    buffer = kGLNameUnknown;
}
