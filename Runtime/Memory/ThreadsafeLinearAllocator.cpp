// ThreadsafeLinearAllocator. Each block handed out has a 16-byte header: the
// requested size (64 bits), an info word (bit 0 overflow, bits 1-8 block
// index, bits 9-31 distance from the reserved range's start) and a guard.
// Allocation raises the block's live count before bumping its offset, so a
// block whose live count is 0 holds no allocation; a block is reset for
// reuse only by a compare-and-swap of the offset seen with that count.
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
constexpr size_t kLinearHeaderBytes = 16;
constexpr uint32_t kOverflowBit = 1;
constexpr uint32_t kGuard = 0xCACEF00D;
constexpr uint32_t kReleasedGuard = 0xCDCDCDCD;
constexpr int kDistanceShift = 9;
// The distance field holds 23 bits.
constexpr size_t kLargestAlignment = size_t(1) << 22;
// The block index field holds 8 bits.
constexpr uint32_t kLargestBlockCount = 256;

struct LinearHeader
{
    uint64_t size;
    uint32_t info;
    uint32_t guard;
};
static_assert(sizeof(LinearHeader) == kLinearHeaderBytes);

LinearHeader* LinearHeaderOf(const void* pointer)
{
    return reinterpret_cast<LinearHeader*>(const_cast<char*>(static_cast<const char*>(pointer)) - kLinearHeaderBytes);
}
}

ThreadsafeLinearAllocator::ThreadsafeLinearAllocator(uint32_t blockSize, uint32_t maxBlockCount, const char* name)
    : BaseAllocator(name), m_BlockSize(blockSize), m_MaxBlockCount(std::min(maxBlockCount, kLargestBlockCount))
{
    m_Blocks = static_cast<Block*>(LowLevelAllocator::MallocZeroed(sizeof(Block) * m_MaxBlockCount));
    if (m_Blocks == nullptr)
        return;
    for (uint32_t index = 0; index < m_MaxBlockCount; ++index)
        new (&m_Blocks[index]) Block{nullptr, {0}, {0}};
    Mutex::AutoLock lock(m_Mutex);
    SwitchToFreeBlock();
}

ThreadsafeLinearAllocator::~ThreadsafeLinearAllocator()
{
    Mutex::AutoLock lock(m_Mutex);
    for (uint32_t index = 0; index < m_BlockCount.load(); ++index)
        LowLevelAllocator::Free(m_Blocks[index].memory, m_BlockSize);
    m_BlockCount = 0;
    LowLevelAllocator::Free(m_Blocks, sizeof(Block) * m_MaxBlockCount);
}

void ThreadsafeLinearAllocator::MakeCurrent(uint32_t index)
{
    int32_t expected = m_CurrentBlock.load();
    while (!m_CurrentBlock.compare_exchange_weak(expected, static_cast<int32_t>(index)))
    {
    }
}

// The reset must not wipe a bump that raced in after the live count was read:
// the offset is cleared only if it is still the value seen before that read.
bool ThreadsafeLinearAllocator::TryResetBlock(uint32_t index)
{
    Block& block = m_Blocks[index];
    uint32_t offset = block.usedOffset.load();
    if (block.liveCount.load() != 0)
        return false;
    return block.usedOffset.compare_exchange_strong(offset, 0);
}

bool ThreadsafeLinearAllocator::SwitchToFreeBlock()
{
    const int32_t current = m_CurrentBlock.load();
    const uint32_t count = m_BlockCount.load();
    for (uint32_t index = 0; index < count; ++index)
    {
        if (static_cast<int32_t>(index) != current && TryResetBlock(index))
        {
            MakeCurrent(index);
            return true;
        }
    }
    if (m_Blocks == nullptr || count >= m_MaxBlockCount)
        return false;
    char* memory = static_cast<char*>(LowLevelAllocator::Malloc(m_BlockSize));
    if (memory == nullptr)
        return false;
    m_Blocks[count].memory = memory;
    m_Blocks[count].usedOffset = 0;
    m_Blocks[count].liveCount = 0;
    m_BlockCount.store(count + 1);
    MakeCurrent(count);
    return true;
}

void* ThreadsafeLinearAllocator::FinishBlock(char* rangeStart, size_t size, size_t alignment, uint32_t kind)
{
    char* pointer = reinterpret_cast<char*>(AlignDown(AddressOf(rangeStart) + alignment + kLinearHeaderBytes - 1, alignment));
    const uint32_t distance = static_cast<uint32_t>(pointer - rangeStart);
    *LinearHeaderOf(pointer) = LinearHeader{size, (distance << kDistanceShift) | kind, kGuard};
    return pointer;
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

void* ThreadsafeLinearAllocator::Allocate(size_t size, size_t alignment)
{
    alignment = NormalizeAlignment(alignment);
    if (alignment == 0 || alignment > kLargestAlignment)
    {
        LogMessage("ThreadsafeLinearAllocator: alignment too large", 0, "", __LINE__, kLogModeError);
        return nullptr;
    }
    const size_t extra = alignment + kLinearHeaderBytes - 1;
    // An unrepresentable size still goes to the overflow label, which reports it.
    const size_t total = size <= SIZE_MAX - extra ? size + extra : SIZE_MAX;
    if (total >= m_BlockSize)
        return AllocateOverflow(size, total, alignment);
    for (;;)
    {
        const int32_t current = m_CurrentBlock.load();
        if (current < 0)
            return AllocateOverflow(size, total, alignment);
        Block& block = m_Blocks[current];
        block.liveCount.fetch_add(1);
        const uint32_t end = block.usedOffset.fetch_add(static_cast<uint32_t>(total)) + static_cast<uint32_t>(total);
        if (end <= m_BlockSize)
        {
            const uint32_t kind = (static_cast<uint32_t>(current) << 1) & 0x1FE;
            return FinishBlock(block.memory + end - total, size, alignment, kind);
        }
        block.liveCount.fetch_sub(1);
        Mutex::AutoLock lock(m_Mutex);
        if (m_CurrentBlock.load() != current || SwitchToFreeBlock())
            continue;
        int32_t expected = current;
        if (m_CurrentBlock.compare_exchange_strong(expected, -1))
            return AllocateOverflow(size, total, alignment);
    }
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
    LinearHeader* header = LinearHeaderOf(pointer);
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
    if (m_Blocks[index].liveCount.fetch_sub(1) != 1 || m_CurrentBlock.load() != -1)
        return;
    // The first block emptied in overflow mode becomes current again.
    Mutex::AutoLock lock(m_Mutex);
    if (m_CurrentBlock.load() == -1 && TryResetBlock(index))
        MakeCurrent(index);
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
    const size_t recorded = LinearHeaderOf(pointer)->size;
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

size_t ThreadsafeLinearAllocator::GetPtrSize(const void* pointer) { return LinearHeaderOf(pointer)->size; }

size_t ThreadsafeLinearAllocator::GetUsedBytes() const
{
    size_t used = 0;
    const uint32_t count = m_BlockCount.load();
    for (uint32_t index = 0; index < count; ++index)
    {
        if (m_Blocks[index].liveCount.load() > 0)
            used += std::min(m_Blocks[index].usedOffset.load(), m_BlockSize);
    }
    return used;
}

size_t ThreadsafeLinearAllocator::GetReservedBytes() const { return size_t(m_BlockCount.load()) * m_BlockSize; }
