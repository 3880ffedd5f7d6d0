// MoxelDefaultAllocator: system blocks with a size header, recorded in a
// pointer table; the system heap is called outside the mutex.
#include "Runtime/Memory/MoxelDefaultAllocator.h"

#include "Runtime/Memory/MemoryAlignment.h"
#include "Runtime/Memory/SystemBlock.h"

bool MoxelDefaultAllocator::Record(void* pointer, size_t size)
{
    const size_t nodeBytes = m_Table.GetNodeBytes();
    if (!m_Table.Insert(pointer))
        return false;
    if (m_KeepsCounters)
    {
        m_OverheadBytes += m_Table.GetNodeBytes() - nodeBytes;
        AddAllocation(size, kBlockOverheadBytes);
        m_ReservedBytes += size + kBlockOverheadBytes;
    }
    return true;
}

void MoxelDefaultAllocator::Forget(void* pointer, size_t size)
{
    const size_t nodeBytes = m_Table.GetNodeBytes();
    m_Table.Remove(pointer);
    if (m_KeepsCounters)
    {
        m_OverheadBytes -= nodeBytes - m_Table.GetNodeBytes();
        RemoveAllocation(size, kBlockOverheadBytes);
        m_ReservedBytes -= size + kBlockOverheadBytes;
    }
}

void* MoxelDefaultAllocator::Allocate(size_t size, size_t alignment)
{
    void* pointer = SystemBlockAllocate(size, NormalizeAlignment(alignment));
    if (pointer == nullptr)
        return nullptr;
    Mutex::AutoLock lock(m_Mutex);
    if (!Record(pointer, size))
    {
        SystemBlockFree(pointer);
        return nullptr;
    }
    return pointer;
}

bool MoxelDefaultAllocator::TryDeallocate(void* pointer)
{
    {
        Mutex::AutoLock lock(m_Mutex);
        if (!m_Table.Contains(pointer))
            return false;
        Forget(pointer, SystemBlockSize(pointer));
    }
    SystemBlockFree(pointer);
    return true;
}

void MoxelDefaultAllocator::Deallocate(void* pointer)
{
    if (pointer != nullptr && !TryDeallocate(pointer))
        LogForeignBlock(pointer);
}

void* MoxelDefaultAllocator::Reallocate(void* pointer, size_t size, size_t alignment)
{
    if (pointer == nullptr)
        return Allocate(size, alignment);
    size_t oldSize;
    {
        Mutex::AutoLock lock(m_Mutex);
        if (!m_Table.Contains(pointer))
        {
            LogForeignBlock(pointer);
            return nullptr;
        }
        oldSize = SystemBlockSize(pointer);
        // Out of the table before the system may hand the address to someone else.
        Forget(pointer, oldSize);
    }
    void* result = SystemBlockReallocate(pointer, size, NormalizeAlignment(alignment));
    Mutex::AutoLock lock(m_Mutex);
    // Re-entering a pointer fails only when the system refuses a table node;
    // the block itself stays valid either way.
    if (result == nullptr)
        Record(pointer, oldSize);
    else
        Record(result, size);
    return result;
}

bool MoxelDefaultAllocator::Contains(const void* pointer)
{
    Mutex::AutoLock lock(m_Mutex);
    return m_Table.Contains(pointer);
}

size_t MoxelDefaultAllocator::GetPtrSize(const void* pointer)
{
    Mutex::AutoLock lock(m_Mutex);
    return m_Table.Contains(pointer) ? SystemBlockSize(pointer) : 0;
}
