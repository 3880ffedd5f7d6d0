// ThreadsafeLinearAllocator: the paths past the inline ones.
//
// A thread takes a block whose live count is 0 by raising it to kOwnerBias,
// then bumps its offset and counts its allocations and its own releases
// privately; releases by other threads lower the shared count. Giving the
// block up adds the private count minus the bias, so the shared count is
// then exactly the allocations still live, and the block is free at 0.
// While the private count is 0 no other thread can hold an allocation of the
// block either, so the owner starts it over in place.
#include "Runtime/Memory/ThreadsafeLinearAllocator.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Memory/LowLevelAllocator.h"
#include "Runtime/Memory/MemoryAlignment.h"

namespace
{
constexpr uint32_t kOverflowBit = 1;
// The distance field holds 23 bits.
constexpr size_t kLargestAlignment = size_t(1) << 22;
// The block index field holds 8 bits.
constexpr uint32_t kLargestBlockCount = 256;
// Far above any count of allocations a block can hold.
constexpr int64_t kOwnerBias = int64_t(1) << 40;

std::atomic<uint64_t> g_NextSerial{1};

ThreadsafeLinearAllocator::OwnedBlock* FindOwnedBlock(const ThreadsafeLinearAllocator* allocator, uint64_t serial)
{
    for (ThreadsafeLinearAllocator::OwnedBlock& owned : t_OwnedLinearBlocks)
    {
        if (owned.allocator == allocator && owned.serial == serial)
            return &owned;
    }
    return nullptr;
}
}

MOXEL_EXECUTABLE_THREAD_LOCAL constinit thread_local
    ThreadsafeLinearAllocator::OwnedBlock t_OwnedLinearBlocks[ThreadsafeLinearAllocator::kOwnedBlockSlots] = {};

// The allocators alive, so that a thread gives its blocks back only to
// allocators that still exist. Never destroyed: threads may end after
// static destructors ran.
struct LinearAllocatorRegistry
{
    Mutex mutex;
    ThreadsafeLinearAllocator* first = nullptr;

    static LinearAllocatorRegistry& Get()
    {
        alignas(LinearAllocatorRegistry) static unsigned char storage[sizeof(LinearAllocatorRegistry)];
        static LinearAllocatorRegistry* registry = new (storage) LinearAllocatorRegistry();
        return *registry;
    }

    void Add(ThreadsafeLinearAllocator* allocator)
    {
        Mutex::AutoLock lock(mutex);
        allocator->m_NextLive = first;
        first = allocator;
    }

    void Remove(ThreadsafeLinearAllocator* allocator)
    {
        Mutex::AutoLock lock(mutex);
        for (ThreadsafeLinearAllocator** link = &first; *link != nullptr; link = &(*link)->m_NextLive)
        {
            if (*link == allocator)
            {
                *link = allocator->m_NextLive;
                return;
            }
        }
    }

    // Gives up the block of the slot if its allocator is still alive, and
    // empties the slot.
    void Vacate(ThreadsafeLinearAllocator::OwnedBlock& owned)
    {
        if (owned.allocator != nullptr)
        {
            Mutex::AutoLock lock(mutex);
            for (ThreadsafeLinearAllocator* live = first; live != nullptr; live = live->m_NextLive)
            {
                if (live == owned.allocator && live->m_Serial == owned.serial)
                    live->GiveUpBlock(owned);
            }
        }
        owned = {};
    }
};

namespace
{
struct OwnedBlocksGuard
{
    ~OwnedBlocksGuard()
    {
        for (ThreadsafeLinearAllocator::OwnedBlock& owned : t_OwnedLinearBlocks)
            LinearAllocatorRegistry::Get().Vacate(owned);
    }
};

// The calling thread's slot for the allocator, taken (the last slot given
// up first) when it has none.
ThreadsafeLinearAllocator::OwnedBlock& ClaimOwnedBlockSlot(const ThreadsafeLinearAllocator* allocator, uint64_t serial)
{
    if (ThreadsafeLinearAllocator::OwnedBlock* owned = FindOwnedBlock(allocator, serial))
        return *owned;
    // Constructed on first use, so that its destructor runs when the thread ends.
    thread_local OwnedBlocksGuard guard;
    (void)guard;
    ThreadsafeLinearAllocator::OwnedBlock& last = t_OwnedLinearBlocks[ThreadsafeLinearAllocator::kOwnedBlockSlots - 1];
    LinearAllocatorRegistry::Get().Vacate(last);
    for (int slot = ThreadsafeLinearAllocator::kOwnedBlockSlots - 1; slot > 0; --slot)
        t_OwnedLinearBlocks[slot] = t_OwnedLinearBlocks[slot - 1];
    t_OwnedLinearBlocks[0] = {allocator, serial, nullptr, -1, 0};
    return t_OwnedLinearBlocks[0];
}
}

ThreadsafeLinearAllocator::ThreadsafeLinearAllocator(uint32_t blockSize, uint32_t maxBlockCount, const char* name)
    : BaseAllocator(name), m_BlockSize(blockSize), m_MaxBlockCount(std::min(maxBlockCount, kLargestBlockCount)),
      m_Serial(g_NextSerial.fetch_add(1))
{
    m_Blocks = static_cast<Block*>(LowLevelAllocator::MallocZeroed(sizeof(Block) * m_MaxBlockCount));
    if (m_Blocks == nullptr)
        return;
    for (uint32_t index = 0; index < m_MaxBlockCount; ++index)
        new (&m_Blocks[index]) Block{nullptr, {0}, {0}, {}};
    // The first block is made at once, as a reserve for the first thread.
    if (m_MaxBlockCount > 0 && (m_Blocks[0].memory = static_cast<char*>(LowLevelAllocator::Malloc(m_BlockSize))))
        m_BlockCount.store(1);
    LinearAllocatorRegistry::Get().Add(this);
}

ThreadsafeLinearAllocator::~ThreadsafeLinearAllocator()
{
    LinearAllocatorRegistry::Get().Remove(this);
    Mutex::AutoLock lock(m_Mutex);
    for (uint32_t index = 0; index < m_BlockCount.load(); ++index)
        LowLevelAllocator::Free(m_Blocks[index].memory, m_BlockSize);
    m_BlockCount = 0;
    LowLevelAllocator::Free(m_Blocks, sizeof(Block) * m_MaxBlockCount);
}

void ThreadsafeLinearAllocator::ThreadCleanup()
{
    if (OwnedBlock* owned = FindOwnedBlock(this, m_Serial))
    {
        GiveUpBlock(*owned);
        *owned = {};
    }
}

int32_t ThreadsafeLinearAllocator::GetCurrentBlockIndex() const
{
    const OwnedBlock* owned = FindOwnedBlock(this, m_Serial);
    return owned != nullptr ? owned->index : -1;
}

void ThreadsafeLinearAllocator::GiveUpBlock(OwnedBlock& owned)
{
    if (owned.index >= 0)
        m_Blocks[owned.index].liveCount.fetch_add(int64_t(owned.liveHere) - kOwnerBias, std::memory_order_acq_rel);
    owned.block = nullptr;
    owned.index = -1;
    owned.liveHere = 0;
}

bool ThreadsafeLinearAllocator::TryAdoptBlock(OwnedBlock& owned, uint32_t index)
{
    int64_t expected = 0;
    if (!m_Blocks[index].liveCount.compare_exchange_strong(expected, kOwnerBias, std::memory_order_acquire))
        return false;
    m_Blocks[index].usedOffset.store(0, std::memory_order_relaxed);
    owned.block = &m_Blocks[index];
    owned.index = static_cast<int32_t>(index);
    owned.liveHere = 0;
    return true;
}

void ThreadsafeLinearAllocator::AdoptFreeBlock(OwnedBlock& owned)
{
    const uint32_t count = m_BlockCount.load();
    for (uint32_t index = 0; index < count; ++index)
    {
        if (TryAdoptBlock(owned, index))
            return;
    }
    if (m_Blocks == nullptr || count >= m_MaxBlockCount)
        return;
    char* memory = static_cast<char*>(LowLevelAllocator::Malloc(m_BlockSize));
    if (memory == nullptr)
        return;
    m_Blocks[count].memory = memory;
    m_BlockCount.store(count + 1);
    TryAdoptBlock(owned, count);
}

void* ThreadsafeLinearAllocator::AllocateOverflow(size_t size, size_t total, size_t alignment)
{
    m_OverflowCount.fetch_add(1);
    // Silent: the hub reports a failure once, for the caller's request and
    // under the caller's options.
    char* range = static_cast<char*>(
        LabelAlloc(total, kMinimumAlignment, kMemTempOverflow, kAllocateOptionReturnNullIfOutOfMemory));
    if (range == nullptr)
    {
        m_OverflowCount.fetch_sub(1);
        return nullptr;
    }
    void* pointer = FinishBlock(range, size, alignment, kOverflowBit);
    Mutex::AutoLock lock(m_Mutex);
    if (!m_OverflowBlocks.Insert(pointer))
    {
        LabelFree(range, kMemTempOverflow);
        m_OverflowCount.fetch_sub(1);
        return nullptr;
    }
    return pointer;
}

void* ThreadsafeLinearAllocator::AllocateWithNewBlock(size_t size, size_t total, size_t alignment)
{
    OwnedBlock& owned = ClaimOwnedBlockSlot(this, m_Serial);
    {
        Mutex::AutoLock lock(m_Mutex);
        GiveUpBlock(owned);
        AdoptFreeBlock(owned);
    }
    if (owned.index >= 0)
    {
        if (void* pointer = BumpOwnedBlock(owned, size, total, alignment))
            return pointer;
    }
    return AllocateOverflow(size, total, alignment);
}

void* ThreadsafeLinearAllocator::Allocate(size_t size, size_t alignment)
{
    alignment = NormalizeAlignment(alignment);
    if (alignment == 0 || alignment > kLargestAlignment)
    {
        LogMessage("ThreadsafeLinearAllocator: alignment too large", 0, "", __LINE__, kLogModeError);
        return nullptr;
    }
    const size_t extra = alignment + kHeaderBytes - 1;
    // An unrepresentable size still goes to the overflow label, which reports it.
    const size_t total = size <= SIZE_MAX - extra ? size + extra : SIZE_MAX;
    if (total >= m_BlockSize || m_Blocks == nullptr)
        return AllocateOverflow(size, total, alignment);
    if (OwnedBlock* owned = FindOwnedBlock(this, m_Serial); owned != nullptr && owned->index >= 0)
    {
        if (void* pointer = BumpOwnedBlock(*owned, size, total, alignment))
            return pointer;
    }
    return AllocateWithNewBlock(size, total, alignment);
}

void ThreadsafeLinearAllocator::ReleaseOverflow(void* pointer, uint32_t info)
{
    {
        Mutex::AutoLock lock(m_Mutex);
        m_OverflowBlocks.Remove(pointer);
    }
    LabelFree(static_cast<char*>(pointer) - (info >> kDistanceShift), kMemTempOverflow);
    m_OverflowCount.fetch_sub(1);
}

void ThreadsafeLinearAllocator::Deallocate(void* pointer)
{
    if (pointer == nullptr)
        return;
    Header* header = HeaderOf(pointer);
    if (header->guard != kGuard)
    {
        LogMessage("ThreadsafeLinearAllocator: block released twice or not allocated here", 0, "", __LINE__,
                   kLogModeError);
        return;
    }
    header->guard = kReleasedGuard;
    const uint32_t info = header->info;
    if ((info & kOverflowBit) != 0)
    {
        ReleaseOverflow(pointer, info);
        return;
    }
    const uint32_t index = (info >> 1) & 0xFF;
    OwnedBlock* owned = FindOwnedBlock(this, m_Serial);
    if (owned != nullptr && owned->index == static_cast<int32_t>(index))
    {
        ReleaseToOwnedBlock(*owned);
        return;
    }
    if (m_Blocks[index].liveCount.fetch_sub(1, std::memory_order_acq_rel) != 1 || owned == nullptr ||
        owned->index != -1)
        return;
    // A thread whose requests overflow takes the block it emptied.
    Mutex::AutoLock lock(m_Mutex);
    TryAdoptBlock(*owned, index);
}

bool ThreadsafeLinearAllocator::TryDeallocate(void* pointer)
{
    Deallocate(pointer);
    return true;
}

void* ThreadsafeLinearAllocator::Reallocate(void* pointer, size_t size, size_t alignment)
{
    if (pointer == nullptr)
        return Allocate(size, alignment);
    const size_t recorded = HeaderOf(pointer)->size;
    if (recorded >= size && AddressOf(pointer) % NormalizeAlignment(alignment) == 0)
        return pointer;
    void* moved = Allocate(size, alignment);
    if (moved == nullptr)
        return nullptr;
    memcpy(moved, pointer, std::min(size, recorded));
    Deallocate(pointer);
    return moved;
}

bool ThreadsafeLinearAllocator::Contains(const void* pointer)
{
    const uint32_t count = m_BlockCount.load();
    for (uint32_t index = 0; index < count; ++index)
    {
        const uintptr_t start = AddressOf(m_Blocks[index].memory);
        if (AddressOf(pointer) >= start && AddressOf(pointer) - start < m_BlockSize)
            return true;
    }
    if (m_OverflowCount.load() == 0)
        return false;
    Mutex::AutoLock lock(m_Mutex);
    return m_OverflowBlocks.Contains(pointer);
}

size_t ThreadsafeLinearAllocator::GetPtrSize(const void* pointer) { return HeaderOf(pointer)->size; }

size_t ThreadsafeLinearAllocator::GetUsedBytes() const
{
    size_t used = 0;
    const uint32_t count = m_BlockCount.load();
    for (uint32_t index = 0; index < count; ++index)
    {
        if (m_Blocks[index].liveCount.load(std::memory_order_relaxed) > 0)
            used += std::min(m_Blocks[index].usedOffset.load(std::memory_order_relaxed), m_BlockSize);
    }
    return used;
}

size_t ThreadsafeLinearAllocator::GetReservedBytes() const { return size_t(m_BlockCount.load()) * m_BlockSize; }
