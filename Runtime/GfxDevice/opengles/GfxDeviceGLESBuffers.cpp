// The device's vertex and index buffers: DrawBufferGLES objects linked into
// the device's lists, their storage traded through the data-buffer pool;
// and its constant buffers.
#include "Runtime/GfxDevice/opengles/BufferManagerGLES.h"
#include "Runtime/GfxDevice/opengles/DrawBufferGLES.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/Memory/LabelAllocation.h"

// Hands out index and vertex buffers that the device also links into its own lists, and forwards
// updates and mapped writes to the GLES object behind each handle. A caller creates a buffer,
// fills it with an update or with a begin and end pair, and gives it up through the matching
// delete. Updates and writes accept a null handle: they do nothing, and the begin calls return
// null. ReleaseBufferResources walks the lists to delete whatever is still linked.
IndexBuffer* GfxDeviceGLES::CreateIndexBuffer() { return NewListedBuffer<IndexBufferGLES>(m_IndexBuffers); }

void GfxDeviceGLES::UpdateIndexBuffer(IndexBuffer* buffer, GfxBufferUsage usage, GfxBufferUpdateMode mode, size_t bytes,
                                      const void* data, int)
{
    if (buffer != nullptr)
        static_cast<IndexBufferGLES*>(buffer)->Update(usage, mode, bytes, data);
}

void* GfxDeviceGLES::BeginWriteIndices(IndexBuffer* buffer, size_t offset, size_t bytes)
{
    // The downcast is unchecked, so the handle must be one that CreateIndexBuffer returned.
    return buffer != nullptr ? static_cast<IndexBufferGLES*>(buffer)->BeginWrite(offset, bytes) : nullptr;
}

void GfxDeviceGLES::EndWriteIndices(IndexBuffer* buffer, size_t bytesWritten)
{
    if (buffer != nullptr)
        static_cast<IndexBufferGLES*>(buffer)->EndWrite(bytesWritten);
}

void GfxDeviceGLES::DeleteIndexBuffer(IndexBuffer* buffer) { DeleteListedBuffer<IndexBufferGLES>(buffer); }

VertexBuffer* GfxDeviceGLES::CreateVertexBuffer() { return NewListedBuffer<VertexBufferGLES>(m_VertexBuffers); }

void GfxDeviceGLES::UpdateVertexBuffer(VertexBuffer* buffer, GfxBufferUsage usage, GfxBufferUpdateMode mode,
                                       size_t bytes, const void* data, int)
{
    if (buffer != nullptr)
        static_cast<VertexBufferGLES*>(buffer)->Update(usage, mode, bytes, data);
}

void* GfxDeviceGLES::BeginWriteVertices(VertexBuffer* buffer, size_t offset, size_t bytes)
{
    return buffer != nullptr ? static_cast<VertexBufferGLES*>(buffer)->BeginWrite(offset, bytes) : nullptr;
}

void GfxDeviceGLES::EndWriteVertices(VertexBuffer* buffer, size_t bytesWritten)
{
    if (buffer != nullptr)
        static_cast<VertexBufferGLES*>(buffer)->EndWrite(bytesWritten);
}

void GfxDeviceGLES::DeleteVertexBuffer(VertexBuffer* buffer) { DeleteListedBuffer<VertexBufferGLES>(buffer); }

void GfxDeviceGLES::RegisterConstantBuffer(int nameID, int byteSize) { m_State.constantBuffers.Add(nameID, byteSize); }

void GfxDeviceGLES::ReleaseBufferResources()
{
    // The loop ends only because deleting a buffer unlinks it, so First() yields another one on
    // the next pass.
    while (!m_IndexBuffers.IsEmpty())
        DeleteIndexBuffer(static_cast<IndexBuffer*>(m_IndexBuffers.First()));
    while (!m_VertexBuffers.IsEmpty())
        DeleteVertexBuffer(static_cast<VertexBuffer*>(m_VertexBuffers.First()));
    // The pool is emptied last, because the buffers deleted above trade their storage through it.
    BufferManagerGLES::Get().ReleaseAll();
}
