// BufferManagerGLES: the process-wide pool of data buffers. Released buffers
// wait in `pending` while a draw of the last three frames may still read
// them, then sit in a free list per usage kind, ordered by capacity (a tree,
// so that putting one back costs the logarithm of the list, however many
// dynamic buffers a frame rebuilds), until a request of the same kind and a
// similar size takes them or they stay unused long enough to be deleted.
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>

#include "Runtime/GfxDevice/opengles/DataBufferGLES.h"
#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Memory/StlAllocator.h"

class BufferManagerGLES
{
public:
    BufferManagerGLES();
    ~BufferManagerGLES();
    BufferManagerGLES(const BufferManagerGLES&) = delete;
    BufferManagerGLES& operator=(const BufferManagerGLES&) = delete;

    // The process's pool, created on first use.
    static BufferManagerGLES& Get();

    // A free buffer of the kind whose capacity is at least `size` and below
    // twice `size`, else a new buffer without storage.
    DataBufferGLES* Acquire(int size, int usage);
    void Release(DataBufferGLES* buffer);
    // Once per frame, at the device's frame end.
    void EndOfFrame();
    // Deletes every pending and free buffer with its GL object.
    void ReleaseAll();

    uint32_t GetFrame() const { return m_Frame; }
    int GetPendingCount() const { return static_cast<int>(m_Pending.size()); }
    int GetFreeCount(int usage) const;

private:
    using BufferList = DynamicArray<DataBufferGLES*>;
    // By capacity; among equal capacities the last one put back comes first.
    using FreeList = std::multimap<int, DataBufferGLES*, std::less<int>,
                                   stl_allocator<std::pair<const int, DataBufferGLES*>, kMemGfxDeviceId>>;

    void InsertFree(DataBufferGLES* buffer);
    void EvictUnused();
    static void Destroy(DataBufferGLES* buffer);

    uint32_t m_Frame = 0;
    BufferList m_Pending;
    FreeList m_Free[kDataBufferUsageCount];
};
