// The chained arena's blocks, the in-place bump and the label allocator.
#include "Runtime/Animation/Kinetra/Allocators.h"

#include "Runtime/Core/Assert.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Memory/MemoryAlignment.h"

namespace kinetra::memory
{
namespace
{
// Serves memory by rounding a cursor up to the requested alignment and moving it past the request.
// The chained arena does this in its tail block, appends another block when the tail may be too
// short, and gives memory back only in Reset, which its destructor runs too. The in-place
// allocator works the same way over one fixed buffer and refuses what does not fit, while the
// label allocator keeps no cursor and passes each call on.
constexpr uint64_t kBlockAlignment = 16;
// The header and the most the data start can lie after it.
constexpr uint64_t kBlockOverhead = 3 * sizeof(uint64_t) + kBlockAlignment - 1;

uint8_t* AlignUp(uint8_t* address, uint64_t alignment)
{
    // With alignment 16, address 0x1009 becomes 0x1010 and 0x1010 stays as it is. The mask works
    // only for a power of two.
    const uintptr_t value = reinterpret_cast<uintptr_t>(address);
    return reinterpret_cast<uint8_t*>((value + alignment - 1) & ~static_cast<uintptr_t>(alignment - 1));
}
}  // namespace

struct ChainedAllocator::Block
{
    Block* next;
    uint8_t* dataStart;
    uint64_t capacity;
};

ChainedAllocator::ChainedAllocator(uint64_t defaultBlockSize) : m_DefaultBlockSize(defaultBlockSize) {}

ChainedAllocator::~ChainedAllocator() { Reset(); }

bool ChainedAllocator::AppendBlock(uint64_t capacity)
{
    // Keeps the sum below from wrapping, which would turn a huge capacity into a tiny allocation.
    if (capacity > UINT64_MAX - kBlockOverhead)
        return false;
    void* memory = LabelAlloc(static_cast<size_t>(capacity + kBlockOverhead), kBlockAlignment, kMemAnimationId,
                              kAllocateOptionReturnNullIfOutOfMemory);
    if (memory == nullptr)
        return false;
    Block* block = static_cast<Block*>(memory);
    block->next = nullptr;
    // Three header words take 24 bytes on a 64-bit platform, so from a 16-byte aligned start the
    // data begins at byte 32.
    block->dataStart = AlignUp(reinterpret_cast<uint8_t*>(block + 1), kBlockAlignment);
    block->capacity = capacity;
    if (m_Tail != nullptr)
        m_Tail->next = block;
    else
        m_Head = block;
    m_Tail = block;
    m_Cursor = block->dataStart;
    return true;
}

uint64_t ChainedAllocator::GetTailBytesLeft() const
{
    return m_Tail == nullptr ? 0 : static_cast<uint64_t>(m_Tail->dataStart + m_Tail->capacity - m_Cursor);
}

uint32_t ChainedAllocator::GetBlockCount() const
{
    uint32_t count = 0;
    for (const Block* block = m_Head; block != nullptr; block = block->next)
        ++count;
    return count;
}

void* ChainedAllocator::Allocate(uint64_t size, uint64_t alignment)
{
    MOXEL_ASSERT_MSG(IsPowerOfTwo(alignment), "alignment must be a power of two");
    if (m_Head == nullptr && !AppendBlock(m_DefaultBlockSize))
        return nullptr;
    if (size > UINT64_MAX - alignment)
        return nullptr;
    // Counts the worst padding, not the actual one: 10 bytes at alignment 16 need 25, so a tail
    // with 20 left is given up even if its cursor is already aligned. In return the aligned
    // request cannot run past the block.
    const uint64_t need = size + alignment - 1;
    if (need > GetTailBytesLeft() && !AppendBlock(need > m_DefaultBlockSize ? need : m_DefaultBlockSize))
        return nullptr;
    uint8_t* result = AlignUp(m_Cursor, alignment);
    m_Cursor = result + size;
    return result;
}

void ChainedAllocator::Reserve(uint64_t size)
{
    if (size == 0)
        return;
    AppendBlock(m_Head == nullptr || size > m_DefaultBlockSize ? size : m_DefaultBlockSize);
}

void ChainedAllocator::Reset()
{
    for (Block* block = m_Head; block != nullptr;)
    {
        // Read before the free, since the link lies inside the block.
        Block* next = block->next;
        LabelFree(block, kMemAnimationId);
        block = next;
    }
    m_Head = m_Tail = nullptr;
    m_Cursor = nullptr;
}

InPlaceAllocator::InPlaceAllocator(void* buffer, uint64_t size)
    : m_Cursor(static_cast<uint8_t*>(buffer)), m_Base(static_cast<uint8_t*>(buffer)),
      m_Size(buffer == nullptr ? 0 : size)
{}

uint64_t InPlaceAllocator::GetBytesLeft() const { return m_Size - static_cast<uint64_t>(m_Cursor - m_Base); }

void* InPlaceAllocator::Allocate(uint64_t size, uint64_t alignment)
{
    MOXEL_ASSERT_MSG(IsPowerOfTwo(alignment), "alignment must be a power of two");
    if (m_Base == nullptr)
        return nullptr;
    uint8_t* result = AlignUp(m_Cursor, alignment);
    // Compared as distances from the base so that a huge size cannot wrap
    // the end address.
    const uint64_t start =
        static_cast<uint64_t>(reinterpret_cast<uintptr_t>(result) - reinterpret_cast<uintptr_t>(m_Base));
    // The first test keeps the subtraction from wrapping. In a 16-byte aligned buffer of 100 bytes
    // with 90 used, a request at alignment 16 starts at 96 and may take 4 bytes.
    if (start > m_Size || size > m_Size - start)
        return nullptr;
    m_Cursor = result + size;
    return result;
}

void* KinetraAllocator::Allocate(uint64_t size, uint64_t alignment)
{
    return LabelAlloc(static_cast<size_t>(size), static_cast<size_t>(alignment), m_Label,
                      kAllocateOptionReturnNullIfOutOfMemory);
}

void KinetraAllocator::Deallocate(void* pointer) { LabelFree(pointer, m_Label); }
}  // namespace kinetra::memory
