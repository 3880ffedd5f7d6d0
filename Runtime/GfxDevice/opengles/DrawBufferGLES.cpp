#include "Runtime/GfxDevice/opengles/DrawBufferGLES.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/opengles/BufferManagerGLES.h"
#include "Runtime/GfxDevice/opengles/GLEntryPoints.h"

namespace
{
constexpr int kEngineUsageStatic = 0;
constexpr int kEngineUsageStreamOut = 3;
// Data buffers count bytes in an int.
constexpr size_t kMaxDrawBufferSize = INT_MAX;

bool SizeFitsDataBuffer(size_t size)
{
    if (size <= kMaxDrawBufferSize)
        return true;
    LogError(FormatString("OpenGL ES: a vertex or index buffer of %zu bytes is larger than the device keeps.", size)
                 .c_str());
    return false;
}
}  // namespace

int VertexBufferUsageMapperGLES::Map(int usage)
{
    if (usage == kEngineUsageStatic)
        return kDataBufferStaticVertices;
    return usage == kEngineUsageStreamOut ? kDataBufferStreamOutVertices : kDataBufferDynamicVertices;
}

int IndexBufferUsageMapperGLES::Map(int usage)
{
    return usage == kEngineUsageStatic ? kDataBufferStaticIndices : kDataBufferDynamicIndices;
}

template <class Base, class Mapper>
DrawBufferGLES<Base, Mapper>::DrawBufferGLES() : m_CPUCopy(kMemDynamicArrayId)
{
}

template <class Base, class Mapper>
DrawBufferGLES<Base, Mapper>::~DrawBufferGLES()
{
    ReleaseDataBuffer();
}

template <class Base, class Mapper>
void DrawBufferGLES<Base, Mapper>::ReleaseDataBuffer()
{
    if (m_DataBuffer != nullptr)
        m_DataBuffer->Release();
    m_DataBuffer = nullptr;
}

template <class Base, class Mapper>
void DrawBufferGLES<Base, Mapper>::EnsureStorage(size_t size, bool keepContents)
{
    DataBufferGLES* traded = nullptr;
    if (m_DataBuffer != nullptr &&
        (static_cast<size_t>(m_DataBuffer->GetSize()) < size || m_DataBuffer->IsInFlight()))
    {
        traded = m_DataBuffer;
        m_DataBuffer = nullptr;
    }
    if (m_DataBuffer == nullptr)
        m_DataBuffer = BufferManagerGLES::Get().Acquire(static_cast<int>(size), m_PoolUsage);
    // Nothing uploads into GPU-written storage, so it is made here.
    if (m_PoolUsage == kDataBufferStreamOutVertices)
        m_DataBuffer->EnsureSize(static_cast<int>(size));
    if (traded != nullptr)
    {
        if (keepContents)
            CarryContents(*traded);
        traded->Release();
    }
}

template <class Base, class Mapper>
void DrawBufferGLES<Base, Mapper>::CarryContents(const DataBufferGLES& traded)
{
    // A partial write into fresh storage must not lose the bytes around it:
    // the GPU copies them over, or, without buffer copies, the CPU copy
    // (which then mirrors the buffer) is uploaded whole.
    if (!traded.IsAllocated())
        return;
    const int size = static_cast<int>(m_Size);
    if (GetDeviceCaps().gles.hasBufferCopy)
        m_DataBuffer->CopyFrom(traded, 0, 0, std::min(traded.GetSize(), size));
    else if (m_CPUCopyMirrorsBuffer && m_CPUCopy.size() >= m_Size)
        m_DataBuffer->Upload(0, size, m_CPUCopy.data());
}

template <class Base, class Mapper>
void DrawBufferGLES<Base, Mapper>::Update(int usage, int mode, size_t size, const void* data)
{
    m_Mode = mode;
    if (!SizeFitsDataBuffer(size))
        return;
    if (usage != m_Usage)
    {
        m_Usage = usage;
        m_PoolUsage = Mapper::Map(usage);
        ReleaseDataBuffer();
    }
    m_Size = size;
    EnsureStorage(size, false);
    m_DataBuffer->Upload(0, static_cast<int>(size), data);
    // Without range mapping a dynamic buffer's CPU copy mirrors its contents,
    // so that later partial writes can move them to fresh storage.
    m_CPUCopyMirrorsBuffer = false;
    if (!GetDeviceCaps().gles.hasMapBufferRange && m_Usage != kEngineUsageStatic && data != nullptr)
    {
        m_CPUCopy.resize_uninitialized(size);
        std::memcpy(m_CPUCopy.data(), data, size);
        m_CPUCopyMirrorsBuffer = true;
    }
}

template <class Base, class Mapper>
void* DrawBufferGLES<Base, Mapper>::BeginWrite(size_t offset, size_t size)
{
    if (size == 0)
        size = m_Size;
    // Callers check their ranges too; a range past the buffer would write
    // outside the storage or the CPU copy.
    if (offset > m_Size || size > m_Size - offset)
    {
        LogError(FormatString("Illegal offset/size in %s()", Mapper::kBeginWriteName).c_str());
        return nullptr;
    }
    m_Mapped = GetDeviceCaps().gles.hasMapBufferRange;
    m_WriteOffset = offset;
    m_WriteSize = size;
    if (m_Mapped)
    {
        // Bytes outside a partial write are kept: only the written range is invalidated.
        const bool wholeBuffer = offset == 0 && size == m_Size;
        EnsureStorage(m_Size, !wholeBuffer);
        const uint32_t access = GL_MAP_WRITE_BIT | GL_MAP_FLUSH_EXPLICIT_BIT |
                                (wholeBuffer ? GL_MAP_INVALIDATE_BUFFER_BIT : GL_MAP_INVALIDATE_RANGE_BIT);
        void* mapped = m_DataBuffer->Map(static_cast<int>(offset), static_cast<int>(size), access);
        if (mapped == nullptr)
        {
            // The caller must not write; its end-write then keeps nothing.
            m_Mapped = false;
            m_WriteSize = 0;
        }
        return mapped;
    }
    if (m_CPUCopy.size() < offset + size)
        m_CPUCopy.resize_uninitialized(std::max(m_Size, offset + size));
    return m_CPUCopy.data() + offset;
}

template <class Base, class Mapper>
void DrawBufferGLES<Base, Mapper>::EndWrite(size_t bytesWritten)
{
    if (bytesWritten > m_WriteSize)
    {
        LogError(FormatString("OpenGL ES: %zu bytes were written where %zu were begun; only those are kept.",
                              bytesWritten, m_WriteSize)
                     .c_str());
        bytesWritten = m_WriteSize;
    }
    m_WriteSize = 0;
    if (m_Mapped)
    {
        m_DataBuffer->FlushMapped(0, static_cast<int>(bytesWritten));
        m_DataBuffer->Unmap();
        m_Mapped = false;
        return;
    }
    if (bytesWritten == 0)
        return;
    EnsureStorage(m_Size, !(m_WriteOffset == 0 && bytesWritten == m_Size));
    m_DataBuffer->Upload(static_cast<int>(m_WriteOffset), static_cast<int>(bytesWritten),
                         m_CPUCopy.data() + m_WriteOffset);
    // Static buffers keep no CPU copy; dynamic ones keep it for the next write.
    if (m_Usage == kEngineUsageStatic)
    {
        m_CPUCopy = DynamicArray<uint8_t>(kMemDynamicArrayId);
        m_CPUCopyMirrorsBuffer = false;
    }
}

template class DrawBufferGLES<VertexBuffer, VertexBufferUsageMapperGLES>;
template class DrawBufferGLES<IndexBuffer, IndexBufferUsageMapperGLES>;
