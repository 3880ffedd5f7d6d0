// MoxelDefaultAllocator: serves most labels from the system heap. Each block
// carries a size header (SystemBlock) and its pointer is recorded in a
// PointerTable, so ownership is answered without searching.
#pragma once

#include "Runtime/Core/Mutex.h"
#include "Runtime/Memory/BaseAllocator.h"
#include "Runtime/Memory/PointerTable.h"

class MoxelDefaultAllocator : public BaseAllocator
{
public:
    // Bookkeeping bytes counted per block.
    static constexpr size_t kBlockOverheadBytes = 23;

    explicit MoxelDefaultAllocator(const char* name) : MoxelDefaultAllocator(name, true) {}

    void* Allocate(size_t size, size_t alignment) override;
    void* Reallocate(void* pointer, size_t size, size_t alignment) override;
    // A pointer it does not own is refused with a logged error.
    void Deallocate(void* pointer) override;
    bool TryDeallocate(void* pointer) override;
    bool Contains(const void* pointer) override;
    // The requested size; 0 for a pointer it does not own.
    size_t GetPtrSize(const void* pointer) override;

protected:
    // keepsCounters false: the allocator tracks ownership only.
    MoxelDefaultAllocator(const char* name, bool keepsCounters) : BaseAllocator(name), m_KeepsCounters(keepsCounters) {}

private:
    // Enter and leave the table and the counters; the mutex is held.
    bool Record(void* pointer, size_t size);
    void Forget(void* pointer, size_t size);

    Mutex m_Mutex;
    PointerTable m_Table;
    const bool m_KeepsCounters;
};
