// MemoryHub: the one process-wide object that binds each memory label to the
// allocator serving it, sends every release to the allocator owning the
// block, keeps the per-thread temporary allocator, prints the allocator
// overview and reports when memory runs out. Built on first use in a static
// arena, so global new works from static constructors.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Mutex.h"
#include "Runtime/Memory/MemoryLabels.h"
#include "Runtime/Memory/TempString.h"

class BaseAllocator;
class MoxelDefaultAllocator;
class StackAllocator;
template <class T>
class TLSAllocator;

class MemoryHub
{
public:
    static constexpr int kMaxRegisteredAllocators = 16;
    static constexpr int kCustomLabelSlotCount = 512;
    static constexpr uint32_t kTemporaryLabelFlag = 2;
    static constexpr size_t kFallbackBlockSize = 1048576;
    static constexpr size_t kMainThreadStackSize = 1048576;
    static constexpr size_t kThreadStackSize = 65536;
    static constexpr uint32_t kJobBlockSize = 262144;
    static constexpr uint32_t kJobBlockCount = 64;
    static constexpr size_t kOutOfMemoryReportReserve = 30720;

    MemoryHub();
    MemoryHub(const MemoryHub&) = delete;
    MemoryHub& operator=(const MemoryHub&) = delete;

    // Sizes of 0 become 1; alignments are raised to a power of two of at
    // least 16. A failure is reported unless options bit 0 is set.
    void* Allocate(size_t size, size_t alignment, MemLabelIdentifier label, int options, const char* file, int line);
    void Deallocate(void* pointer, MemLabelIdentifier label);
    // Keeps the first min(old, new) bytes; a failure leaves the old block.
    void* Reallocate(void* pointer, size_t size, size_t alignment, MemLabelIdentifier label, int options,
                     const char* file, int line);
    void DeallocateAnywhere(void* pointer);
    BaseAllocator* FindOwningAllocator(const void* pointer);
    // The binding of a built-in label or the allocator of a custom slot; null
    // for an identifier that names neither.
    BaseAllocator* GetAllocatorForLabel(MemLabelIdentifier label);

    void InitializeDefaultAllocators();
    // Stack size 0 takes the default: 1 MiB on the main thread, 64 KiB elsewhere.
    void ThreadInitialize(size_t stackSize);
    void ThreadCleanup();
    void FrameMaintenance(bool cleanup);
    void ThreadFrameMaintenance();
    // The calling thread's stack must be empty.
    void ResizeThreadTempAllocator(size_t size);

    void ReportOutOfMemory(size_t size, size_t alignment, MemLabelIdentifier label, int line, const char* file);
    // Refuses every request of more than `bytes` under `label`, as a system
    // out of memory would, until called with 0 bytes: tests reach the code
    // that copes with a refusal through it.
    void RefuseAllocationsAbove(MemLabelIdentifier label, size_t bytes);
    bool RefusesAllocation(size_t size, MemLabelIdentifier label) const
    {
        return m_RefusedAbove != 0 && size > m_RefusedAbove && label == m_RefusedLabel;
    }
    void AppendMemoryOverview(TempString& text);

    bool IsInitialized() const { return m_Initialized; }
    int GetRegisteredAllocatorCount() const { return m_RegisteredCount; }
    BaseAllocator* GetRegisteredAllocator(int index) const { return m_Registered[index]; }
    BaseAllocator* GetFallbackAllocator() const { return m_FallbackHeap; }

private:
    struct LabelBinding
    {
        BaseAllocator* allocator;
        uint32_t flags;
    };

    BaseAllocator* ResolveAllocator(MemLabelIdentifier label);
    BaseAllocator* CustomSlotAllocator(MemLabelIdentifier label);
    BaseAllocator* SlotAllocator(int slot) const;
    bool IsTemporaryLabel(MemLabelIdentifier label) const;
    void* MoveBlock(void* pointer, size_t size, size_t alignment, MemLabelIdentifier label, int options,
                    const char* file, int line);
    void* FailAllocation(size_t size, size_t alignment, MemLabelIdentifier label, int options, const char* file,
                         int line);
    void RegisterAllocator(BaseAllocator* allocator);
    // A default allocator passed as direct also serves the label's direct path.
    void BindLabel(MemLabelIdentifier label, BaseAllocator* allocator, uint32_t flags,
                   MoxelDefaultAllocator* direct = nullptr);
    void BindAllLabels(BaseAllocator* allocator, MoxelDefaultAllocator* direct = nullptr);

    LabelBinding m_Bindings[kMemLabelCount];
    BaseAllocator* m_Registered[kMaxRegisteredAllocators] = {};
    int m_RegisteredCount = 0;
    // The standard allocators after shutdown: kept so that blocks they handed
    // out still go back to the system when released later.
    BaseAllocator* m_Retired[kMaxRegisteredAllocators] = {};
    int m_RetiredCount = 0;
    BaseAllocator* m_FallbackHeap = nullptr;
    TLSAllocator<StackAllocator>* m_TempAllocator = nullptr;
    bool m_StandardAllocatorsCreated = false;
    bool m_Initialized = false;
    // A free slot holds the index of the next free slot (values up to 512);
    // any larger value is an allocator.
    uintptr_t m_CustomSlots[kCustomLabelSlotCount];
    int m_CustomSlotFreeHead = 0;
    Mutex m_CustomSlotMutex;
    MemLabelIdentifier m_RefusedLabel{};
    size_t m_RefusedAbove = 0;
};

MemoryHub& GetMemoryHub();

// Per-thread memory set-up for the calling thread with the default stack
// size (the main thread's first call also creates the standard allocators),
// and its tear-down.
void InitializeThreadMemory();
void CleanupThreadMemory();
