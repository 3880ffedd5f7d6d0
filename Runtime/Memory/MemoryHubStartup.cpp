// The memory hub's life: built on first use in a static arena, the standard
// allocators created by the main thread's first ThreadInitialize, per-thread
// stacks, frame maintenance, and the return to the fallback heap at shutdown.
#include <new>
#include <utility>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/ThreadId.h"
#include "Runtime/Memory/DynamicHeapAllocator.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Memory/MemoryAlignment.h"
#include "Runtime/Memory/MemoryHub.h"
#include "Runtime/Memory/MoxelDefaultAllocator.h"
#include "Runtime/Memory/StackAllocator.h"
#include "Runtime/Memory/TLSAllocator.h"
#include "Runtime/Memory/ThreadsafeLinearAllocator.h"

#if MOXEL_HEAP_MIMALLOC
#include <mimalloc.h>
#endif

namespace
{
constexpr size_t kArenaAlignment = 64;
constexpr size_t kArenaSize = 24576;

// Rounds up to whole 64-byte units: 1 becomes 64, 64 stays 64 and 65 becomes 128.
constexpr size_t ArenaSpace(size_t bytes) { return AlignUp(bytes, kArenaAlignment); }

// Each object built with ArenaNew needs a term in this sum. The four plain default allocators are
// the default, game object, graphics and profiler ones; the new and delete allocator has its own
// term because its type differs.
static_assert(ArenaSpace(sizeof(MemoryHub)) + ArenaSpace(sizeof(DynamicHeapAllocator)) +
                      4 * ArenaSpace(sizeof(MoxelDefaultAllocator)) +
                      ArenaSpace(sizeof(TLSAllocator<StackAllocator>)) +
                      ArenaSpace(sizeof(ThreadsafeLinearAllocator)) + ArenaSpace(sizeof(IphoneNewLabelAllocator)) <=
                  kArenaSize,
              "the arena holds the hub, its fallback heap and the standard allocators");

// Never from a heap and never returned: the hub must exist before any heap
// is ready and outlive every static destructor.
alignas(kArenaAlignment) unsigned char g_Arena[kArenaSize];
// Grows only, and by multiples of 64, so each object starts on a 64-byte boundary. Both variables
// are constant-initialized and therefore valid before any static constructor runs.
size_t g_ArenaUsed = 0;
MemoryHub* g_MemoryHub = nullptr;

// Hands out the next piece of the arena and constructs the object in it. Nothing is given back,
// and no destructor is run.
template <class T, class... Args>
T* ArenaNew(Args&&... args)
{
    const size_t space = ArenaSpace(sizeof(T));
    // g_ArenaUsed never exceeds kArenaSize, so the subtraction cannot wrap. The program stops here
    // because there may be no heap yet to fall back on.
    if (space > kArenaSize - g_ArenaUsed)
        __builtin_trap();
    void* memory = g_Arena + g_ArenaUsed;
    // Advanced before the constructor runs, because the hub's constructor calls ArenaNew itself;
    // otherwise the fallback heap would be built on top of the hub.
    g_ArenaUsed += space;
    return new (memory) T(std::forward<Args>(args)...);
}
}

MemoryHub& GetMemoryHub()
{
    if (g_MemoryHub == nullptr)
    {
#if MOXEL_HEAP_MIMALLOC
        // Large object sets (a scene's transforms) are read one object after
        // another; on 4 KiB pages such a walk misses the TLB every few objects.
        mi_option_set(mi_option_large_os_pages, 1);
#endif
        // Run before the hub exists so that callers who obtain the hub first read real identifiers
        // from the label globals rather than their initial zeros.
        InitializeMemoryLabels();
        // The pointer is set only after the constructor returns, so nothing the constructor calls
        // may use GetMemoryHub: it would find null and build a second hub.
        g_MemoryHub = ArenaNew<MemoryHub>();
    }
    return *g_MemoryHub;
}

MemoryHub::MemoryHub()
{
    // Links all slots into a free list starting at slot 0. Slot 0 holds 1, slot 1 holds 2, and
    // slot 511 holds 512, which is past the last slot and ends the list.
    for (int slot = 0; slot < kCustomLabelSlotCount; ++slot)
        m_CustomSlots[slot] = uintptr_t(slot + 1);
    m_FallbackHeap = ArenaNew<DynamicHeapAllocator>(kFallbackBlockSize, 0, true, "ALLOC_FALLBACK");
    BindAllLabels(m_FallbackHeap);
}

void MemoryHub::RegisterAllocator(BaseAllocator* allocator)
{
    // An allocator beyond the sixteenth is not entered, and then neither the owner search nor the
    // overview nor frame maintenance would see it. Start-up registers six.
    if (m_RegisteredCount < kMaxRegisteredAllocators)
        m_Registered[m_RegisteredCount++] = allocator;
}

// Kept in step with m_Bindings by BindLabel. Null marks a label without a direct path, as for
// kMemTempAllocId.
MoxelDefaultAllocator* g_DirectLabelAllocators[kMemLabelCount] = {};
ThreadsafeLinearAllocator* g_DirectJobAllocator = nullptr;

void MemoryHub::BindLabel(MemLabelIdentifier label, BaseAllocator* allocator, uint32_t flags,
                          MoxelDefaultAllocator* direct)
{
    m_Bindings[label] = LabelBinding{allocator, flags};
    // Written on every binding, so rebinding a label without a direct allocator also clears the
    // entry an earlier binding left.
    g_DirectLabelAllocators[label] = direct != nullptr && direct->ServesDirectPath() ? direct : nullptr;
}

void MemoryHub::BindAllLabels(BaseAllocator* allocator, MoxelDefaultAllocator* direct)
{
    for (MemLabelIdentifier label = 0; label < kMemLabelCount; ++label)
        BindLabel(label, allocator, 0, direct);
}

void MemoryHub::InitializeDefaultAllocators()
{
    MoxelDefaultAllocator* defaultAllocator = ArenaNew<MoxelDefaultAllocator>("ALLOC_DEFAULT");
    RegisterAllocator(defaultAllocator);
    // Binds everything first, so that the single bindings below override it; run later, this call
    // would undo them.
    BindAllLabels(defaultAllocator, defaultAllocator);

    // Left out of the registered list, which is why the owner search, thread cleanup and frame
    // maintenance each handle m_TempAllocator on their own.
    m_TempAllocator = ArenaNew<TLSAllocator<StackAllocator>>("ALLOC_TEMP_THREAD");
    BindLabel(kMemTempAllocId, m_TempAllocator, kTemporaryLabelFlag);

    ThreadsafeLinearAllocator* jobAllocator =
        ArenaNew<ThreadsafeLinearAllocator>(kJobBlockSize, kJobBlockCount, "ALLOC_TEMP_JOB");
    RegisterAllocator(jobAllocator);
    BindLabel(kMemTempJobAllocId, jobAllocator, kTemporaryLabelFlag);
    g_DirectJobAllocator = jobAllocator;
    // Shares the default allocator but carries the temporary flag, so releases and resizes under
    // this label take the temporary route in the hub.
    BindLabel(kMemTempOverflowId, defaultAllocator, kTemporaryLabelFlag, defaultAllocator);

    MoxelDefaultAllocator* newDeleteAllocator = ArenaNew<IphoneNewLabelAllocator>("IOS new_delete");
    RegisterAllocator(newDeleteAllocator);
    BindLabel(kMemNewDeleteId, newDeleteAllocator, 0, newDeleteAllocator);

    MoxelDefaultAllocator* gameObjectAllocator = ArenaNew<MoxelDefaultAllocator>("ALLOC_GAMEOBJECT");
    RegisterAllocator(gameObjectAllocator);
    BindLabel(kMemBaseObjectId, gameObjectAllocator, 0, gameObjectAllocator);

    MoxelDefaultAllocator* gfxAllocator = ArenaNew<MoxelDefaultAllocator>("ALLOC_GFX");
    RegisterAllocator(gfxAllocator);
    for (MemLabelIdentifier label : {kMemDynamicGeometryId, kMemVertexDataId, kMemImmediateGeometryId,
                                     kMemGeometryId, kMemBatchedGeometryId, kMemTextureId})
        BindLabel(label, gfxAllocator, 0, gfxAllocator);

    MoxelDefaultAllocator* profilerAllocator = ArenaNew<MoxelDefaultAllocator>("ALLOC_PROFILER");
    RegisterAllocator(profilerAllocator);
    for (MemLabelIdentifier label : {kMemProfilerId, kMemMemoryProfilerId, kMemMemoryProfilerStringId})
        BindLabel(label, profilerAllocator, 0, profilerAllocator);

    // Stays set after shutdown, unlike m_Initialized, so a later ThreadInitialize on the main
    // thread does not build a second set in the arena.
    m_StandardAllocatorsCreated = true;
    // Set last: until now Allocate has used the fallback heap, and from here on it trusts the
    // bindings made above.
    m_Initialized = true;
}

void MemoryHub::ThreadInitialize(size_t stackSize)
{
    const bool mainThread = CurrentThreadIsMainThread();
    if (mainThread && !m_StandardAllocatorsCreated)
        InitializeDefaultAllocators();
    if (stackSize == 0)
        stackSize = mainThread ? kMainThreadStackSize : kThreadStackSize;
    // Before start-up and after shutdown there is no temporary allocator:
    // the thread's TempAlloc requests are served under label Default.
    if (m_TempAllocator == nullptr || m_TempAllocator->GetThreadAllocator() != nullptr)
        return;
    // The stack object itself comes from an ordinary label, since the thread has no stack to take
    // it from yet. With no options given, Allocate has already reported a failure, so the code
    // just returns.
    void* memory = Allocate(sizeof(StackAllocator), kMinimumAlignment, kMemManagerId, kAllocateOptionNone, "", 0);
    if (memory == nullptr)
        return;
    m_TempAllocator->ThreadInitialize(new (memory) StackAllocator(stackSize, "ALLOC_TEMP_THREAD"));
}

void MemoryHub::ThreadCleanup()
{
    // Every thread lets the shared allocators drop what they keep for it. Only the main thread
    // goes on to shut the hub down.
    for (int index = 0; index < m_RegisteredCount; ++index)
        m_Registered[index]->ThreadCleanup();
    if (m_TempAllocator != nullptr)
        m_TempAllocator->ThreadCleanup();
    if (!CurrentThreadIsMainThread())
        return;
    m_TempAllocator = nullptr;
    // From here on releases go through the owner search and new requests to the fallback heap.
    m_Initialized = false;
    // The standard allocators are retired rather than destroyed: blocks they
    // handed out and that are released later (static destructors run after
    // shutdown) still go back to the system instead of leaking.
    for (int index = 0; index < m_RegisteredCount; ++index)
        m_Retired[m_RetiredCount++] = m_Registered[index];
    // Cleared only after the copy. The retired allocators drop out of frame maintenance and the
    // overview but are still asked last by FindOwningAllocator.
    m_RegisteredCount = 0;
    // Passing no direct allocator also clears every direct entry, and flags of 0 remove the
    // temporary marks. The job allocator's direct pointer lies outside that table and needs its
    // own reset.
    BindAllLabels(m_FallbackHeap);
    g_DirectJobAllocator = nullptr;
}

void InitializeThreadMemory() { GetMemoryHub().ThreadInitialize(0); }

void CleanupThreadMemory() { GetMemoryHub().ThreadCleanup(); }

void MemoryHub::FrameMaintenance(bool cleanup)
{
    if (m_TempAllocator != nullptr)
        m_TempAllocator->FrameMaintenance(cleanup);
    for (int index = 0; index < m_RegisteredCount; ++index)
        m_Registered[index]->FrameMaintenance(cleanup);
}

void MemoryHub::ThreadFrameMaintenance()
{
    // Touches the temporary allocator only; the registered allocators are shared between threads
    // and are left to FrameMaintenance.
    if (m_TempAllocator != nullptr)
        m_TempAllocator->FrameMaintenance(false);
}

void MemoryHub::ResizeThreadTempAllocator(size_t size)
{
    // Null before start-up, after shutdown, or when this thread has not been through
    // ThreadInitialize.
    StackAllocator* stack = m_TempAllocator != nullptr ? m_TempAllocator->GetThreadAllocator() : nullptr;
    if (stack == nullptr)
    {
        LogMessage("ResizeThreadTempAllocator: the calling thread has no temporary allocator", 0, "", __LINE__,
                   kLogModeError);
        return;
    }
    stack->Resize(size);
}
