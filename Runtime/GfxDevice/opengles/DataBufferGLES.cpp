/*
 * Implements a GL buffer whose storage appears on the first allocation, upload, map or copy into
 * it, and which stamps the pool's frame number when it is allocated, written or used. Caller
 * ranges are checked against the recorded capacity before they reach GL. The stamps let IsInFlight
 * tell whether the GPU may still be reading the contents.
 */
#include "Runtime/GfxDevice/opengles/DataBufferGLES.h"

#include <iterator>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/GfxDevice/opengles/BufferManagerGLES.h"
#include "Runtime/GfxDevice/opengles/GLDispatchGLES.h"

namespace
{
// Indexed by DataBufferUsageGLES, so the order must follow that enum: kDataBufferStreamOutVertices
// is 2 and gets GL_STATIC_COPY. The assert below catches a missing entry but not a swapped one.
const uint32_t kDataBufferGLUsages[] = {
    GL_STATIC_DRAW,  GL_DYNAMIC_DRAW, GL_STATIC_COPY,  GL_STATIC_DRAW, GL_DYNAMIC_DRAW,
    GL_STATIC_DRAW,  GL_DYNAMIC_DRAW, GL_DYNAMIC_DRAW, GL_DYNAMIC_DRAW};
static_assert(std::size(kDataBufferGLUsages) == kDataBufferUsageCount);

bool IsValidDataBufferUsage(int usage) { return usage >= 0 && usage < kDataBufferUsageCount; }

// Ranges come from callers; one outside the buffer is refused before GL sees it.
bool RangeFits(int offset, int size, int capacity, const char* operation)
{
    // Comparing with capacity - offset avoids the signed overflow that offset + size could cause.
    // With capacity 64 and offset 16, sizes up to 48 pass.
    if (offset >= 0 && size >= 0 && offset <= capacity && size <= capacity - offset)
        return true;
    LogError(FormatString("DataBufferGLES::%s: the range at %d of %d bytes is outside the buffer of %d bytes.",
                          operation, offset, size, capacity)
                 .c_str());
    return false;
}
}  // namespace

uint32_t GetDataBufferGLUsage(int usage)
{
    return IsValidDataBufferUsage(usage) ? kDataBufferGLUsages[usage] : GL_DYNAMIC_DRAW;
}

int ValidateDataBufferUsage(int usage)
{
    if (IsValidDataBufferUsage(usage))
        return usage;
    LogError(FormatString("ERROR: Invalid DataBufferGLES usage: %d", usage).c_str());
    return kDataBufferDynamicVertices;
}

// Only records the capacity; no GL call is made here. For an invalid usage both fields still
// agree, as the dynamic vertex kind also maps to GL_DYNAMIC_DRAW.
DataBufferGLES::DataBufferGLES(BufferManagerGLES& manager, int size, int usage)
    : m_Manager(&manager), m_Size(size), m_Usage(ValidateDataBufferUsage(usage)), m_GLUsage(GetDataBufferGLUsage(usage))
{
}

DataBufferGLES::~DataBufferGLES()
{
    GLDispatchGLES* dispatch = GetCurrentGLDispatch();
    if (dispatch != nullptr)
        dispatch->DeleteBuffer(m_Buffer);
}

uint32_t DataBufferGLES::CurrentFrame() const { return m_Manager->GetFrame(); }

uint32_t DataBufferGLES::Allocate(int size, const void* data)
{
    GLDispatchGLES& dispatch = *GetCurrentGLDispatch();
    // Later allocations keep the GL name and replace only its storage.
    if (m_Buffer == 0)
        m_Buffer = dispatch.CreateBuffer(size, data, m_GLUsage);
    else
        dispatch.BufferData(m_Buffer, size, data, m_GLUsage);
    m_Size = size;
    m_AllocatedFrame = CurrentFrame();
    m_Allocated = true;
    return m_Buffer;
}

void DataBufferGLES::EnsureSize(int size)
{
    // Never shrinks, and growing drops the old contents because no data is passed.
    if (!m_Allocated || m_Size < size)
        Allocate(size, nullptr);
}

void DataBufferGLES::Upload(int offset, int size, const void* data)
{
    if (!m_Allocated)
    {
        if (offset == 0 && size == m_Size)
        {
            Allocate(size, data);
            return;
        }
        // A partial upload needs full-sized storage first, since BufferSubData cannot create any:
        // 64 bytes into a capacity of 256 allocates 256.
        Allocate(m_Size, nullptr);
    }
    if (data != nullptr && RangeFits(offset, size, m_Size, "Upload"))
        GetCurrentGLDispatch()->BufferSubData(m_Buffer, offset, size, data);
    m_UpdatedFrame = CurrentFrame();
}

void DataBufferGLES::MarkUpdated() { m_UpdatedFrame = CurrentFrame(); }

void* DataBufferGLES::Map(int offset, int length, uint32_t access)
{
    if (!m_Allocated)
        Allocate(m_Size, nullptr);
    if (!RangeFits(offset, length, m_Size, "Map"))
        return nullptr;
    // Kept for Unmap, which stamps an update unless the mapping was purely for reading.
    m_MappedReadOnly = (access & GL_MAP_READ_BIT) != 0 && (access & GL_MAP_WRITE_BIT) == 0;
    return GetCurrentGLDispatch()->MapBufferRange(m_Buffer, offset, length, access);
}

void DataBufferGLES::FlushMapped(int offset, int length)
{
    GLDispatchGLES& dispatch = *GetCurrentGLDispatch();
    const bool canFlush = dispatch.GetLevel() >= kGLESLevel30 || dispatch.HasExtension("GL_EXT_map_buffer_range");
    if (canFlush)
        dispatch.FlushMappedBufferRange(m_Buffer, offset, length);
}

void DataBufferGLES::Unmap()
{
    GetCurrentGLDispatch()->UnmapBuffer(m_Buffer);
    if (!m_MappedReadOnly)
        m_UpdatedFrame = CurrentFrame();
}

void DataBufferGLES::CopyFrom(const DataBufferGLES& source, int sourceOffset, int destinationOffset, int size)
{
    if (!m_Allocated)
        Allocate(m_Size, nullptr);
    if (!RangeFits(sourceOffset, size, source.m_Size, "CopyFrom") ||
        !RangeFits(destinationOffset, size, m_Size, "CopyFrom"))
        return;
    GetCurrentGLDispatch()->CopyBufferSubData(source.m_Buffer, m_Buffer, sourceOffset, destinationOffset, size);
    m_UpdatedFrame = CurrentFrame();
}

void DataBufferGLES::MarkUsed() { m_UsedFrame = CurrentFrame(); }

// Unsigned subtraction stays right when the frame counter wraps. A buffer used in frame 10 is in
// flight through frame 13 and free in frame 14.
bool DataBufferGLES::IsInFlight() const { return CurrentFrame() - m_UsedFrame < kDataBufferFramesInFlight; }

void DataBufferGLES::Release() { m_Manager->Release(this); }
