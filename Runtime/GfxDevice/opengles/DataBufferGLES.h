// DataBufferGLES: one pooled GL buffer (vertices, indices, uniform blocks or
// compute data) with its capacity, usage kind and three frame stamps. Its GL
// storage is made lazily; users hand it back to its BufferManagerGLES rather
// than deleting it, and the pool decides when it may be written again.
#pragma once

#include <cstddef>
#include <cstdint>

class BufferManagerGLES;

// What a data buffer holds; each kind has its own free list and GL usage hint.
enum DataBufferUsageGLES : int
{
    kDataBufferStaticVertices = 0,
    kDataBufferDynamicVertices = 1,
    kDataBufferStreamOutVertices = 2,
    kDataBufferStaticIndices = 3,
    kDataBufferDynamicIndices = 4,
    kDataBufferUnused = 5,
    kDataBufferConstants = 6,
    kDataBufferCompute = 7,
    kDataBufferComputeCounter = 8,
    kDataBufferUsageCount = 9,
};

// The GL usage hint of a kind; outside 0 to 8, GL_DYNAMIC_DRAW.
uint32_t GetDataBufferGLUsage(int usage);
// A kind outside 0 to 8 is reported and becomes the dynamic vertex kind, so
// that no table is indexed with it.
int ValidateDataBufferUsage(int usage);

// Frames a buffer stays unwritable after a draw read it: three frames of GPU latency.
constexpr uint32_t kDataBufferFramesInFlight = 4;

class DataBufferGLES
{
public:
    DataBufferGLES(BufferManagerGLES& manager, int size, int usage);
    ~DataBufferGLES();
    DataBufferGLES(const DataBufferGLES&) = delete;
    DataBufferGLES& operator=(const DataBufferGLES&) = delete;

    // Gives the buffer GL storage of `size` bytes (with data when given),
    // orphaning any old storage; answers the GL name.
    uint32_t Allocate(int size, const void* data);
    void EnsureSize(int size);
    // An upload at offset 0 of exactly the capacity on a buffer without
    // storage allocates with the data in one call.
    void Upload(int offset, int size, const void* data);
    void MarkUpdated();
    void* Map(int offset, int length, uint32_t access);
    void FlushMapped(int offset, int length);
    void Unmap();
    void CopyFrom(const DataBufferGLES& source, int sourceOffset, int destinationOffset, int size);
    void MarkUsed();
    // Whether a draw of the last three frames may still read it.
    bool IsInFlight() const;
    // Hands the buffer back to its pool; the caller forgets it.
    void Release();

    uint32_t GetBuffer() const { return m_Buffer; }
    int GetSize() const { return m_Size; }
    int GetUsage() const { return m_Usage; }
    uint32_t GetGLUsage() const { return m_GLUsage; }
    bool IsAllocated() const { return m_Allocated; }
    uint32_t GetAllocatedFrame() const { return m_AllocatedFrame; }
    uint32_t GetUpdatedFrame() const { return m_UpdatedFrame; }
    uint32_t GetUsedFrame() const { return m_UsedFrame; }
    BufferManagerGLES& GetManager() const { return *m_Manager; }

private:
    uint32_t CurrentFrame() const;

    BufferManagerGLES* m_Manager;
    uint32_t m_Buffer = 0;
    int m_Size;
    int m_Usage;
    uint32_t m_GLUsage;
    bool m_Allocated = false;
    bool m_MappedReadOnly = false;
    uint32_t m_AllocatedFrame = 0;
    uint32_t m_UpdatedFrame = 0;
    uint32_t m_UsedFrame = 0;
};
