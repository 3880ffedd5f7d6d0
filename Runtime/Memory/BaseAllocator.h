// BaseAllocator: the interface of every engine allocator. The memory hub binds
// labels to instances and talks to them only through it. The counters start
// at 0; each allocator keeps those it uses.
#pragma once

#include <cstddef>
#include <cstdint>

class BaseAllocator
{
public:
    explicit BaseAllocator(const char* name) : m_Name(name) {}
    virtual ~BaseAllocator() = default;
    BaseAllocator(const BaseAllocator&) = delete;
    BaseAllocator& operator=(const BaseAllocator&) = delete;

    virtual void* Allocate(size_t size, size_t alignment) = 0;
    // A failed resize returns null and leaves the block valid and counted.
    virtual void* Reallocate(void* pointer, size_t size, size_t alignment) = 0;
    virtual void Deallocate(void* pointer) = 0;
    // Releases the block when it is this allocator's; answers whether it was.
    virtual bool TryDeallocate(void* pointer);
    virtual bool Contains(const void* pointer) = 0;
    virtual size_t GetPtrSize(const void* pointer) = 0;
    // Whether the allocator can own blocks for the calling thread.
    virtual bool IsActive() { return true; }
    virtual bool CheckIntegrity() { return true; }

    virtual size_t GetUsedBytes() const { return m_UsedBytes; }
    virtual size_t GetReservedBytes() const { return m_ReservedBytes; }
    virtual size_t GetPeakUsedBytes() const { return m_PeakUsedBytes; }
    virtual size_t GetOverheadBytes() const { return m_OverheadBytes; }
    virtual int32_t GetAllocationCount() const { return m_AllocationCount; }

    // Per-thread and per-frame hooks; the stack argument is the calling
    // thread's own StackAllocator.
    virtual void ThreadInitialize(BaseAllocator* /*stackAllocator*/) {}
    virtual void ThreadCleanup() {}
    virtual void FrameMaintenance(bool /*cleanup*/) {}

    const char* GetName() const { return m_Name; }

protected:
    // Counter updates for one block entering or leaving the allocator; inline,
    // as inline allocation paths count through them.
    void AddAllocation(size_t usedBytes, size_t overheadBytes)
    {
        m_OverheadBytes += overheadBytes;
        ++m_AllocationCount;
        AddUsedBytes(usedBytes);
    }
    void RemoveAllocation(size_t usedBytes, size_t overheadBytes)
    {
        m_UsedBytes -= usedBytes;
        m_OverheadBytes -= overheadBytes;
        --m_AllocationCount;
    }
    void AddUsedBytes(size_t usedBytes)
    {
        m_UsedBytes += usedBytes;
        if (m_UsedBytes > m_PeakUsedBytes)
            m_PeakUsedBytes = m_UsedBytes;
    }
    // The error for a release or resize of a block this allocator never handed out.
    void LogForeignBlock(const void* pointer) const;

    const char* m_Name;
    int32_t m_AllocationCount = 0;
    size_t m_UsedBytes = 0;
    size_t m_ReservedBytes = 0;
    size_t m_PeakUsedBytes = 0;
    size_t m_OverheadBytes = 0;
};
