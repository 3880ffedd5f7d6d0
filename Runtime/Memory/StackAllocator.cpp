// StackAllocator: the paths past the inline ones, overflow and growth.
#include "Runtime/Memory/StackAllocator.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Memory/LowLevelAllocator.h"
#include "Runtime/Memory/MemoryAlignment.h"
#include "Runtime/Memory/MemoryHub.h"

namespace
{
constexpr size_t kGrowthStep = 1048576;

// 1, 2, 4 ... doubling up to 1 MiB, then 1 MiB steps.
size_t GrownBlockSize(size_t required)
{
    // A request of 600 gives 1,024; one of 3,000,000 passes 1,048,576 and 2,097,152 and stops at
    // 3,145,728.
    size_t size = 1;
    while (size < required)
        size = size <= kGrowthStep ? size * 2 : size + kGrowthStep;
    return size;
}
}

StackAllocator::StackAllocator(size_t blockSize, const char* name) : BaseAllocator(name)
{
    m_Block = static_cast<char*>(LowLevelAllocator::Malloc(blockSize));
    // The size must be 0 when there is no block, since InBlock relies on it to turn every pointer
    // away.
    m_BlockSize = m_Block != nullptr ? blockSize : 0;
    m_ReservedBytes = m_BlockSize;
    // Comes after m_Block is set, because an empty stack's top end is copied from it.
    SetTop(nullptr);
}

StackAllocator::~StackAllocator() { LowLevelAllocator::Free(m_Block, m_BlockSize); }

BaseAllocator* StackAllocator::OverflowAllocator() const { return GetMemoryHub().GetAllocatorForLabel(kMemTempJobAllocId); }

// Takes both amounts at once so that a resize moves the peak by its net effect: with 100 bytes
// held, adding 300 and removing 100 gives a peak of 300, not 400.
void StackAllocator::CountOverflow(size_t bytesAdded, size_t bytesRemoved)
{
    // Saturates: a job block released here by mistake must not wrap the count.
    const size_t held = m_OverflowBytes + bytesAdded;
    m_OverflowBytes = held > bytesRemoved ? held - bytesRemoved : 0;
    m_OverflowPeakBytes = std::max(m_OverflowPeakBytes, m_OverflowBytes);
}

void* StackAllocator::AllocateInBlockOverAligned(size_t size, size_t alignment)
{
    alignment = NormalizeAlignment(alignment);
    // An alignment of 64 reserves 64 bytes ahead of the block, and the header takes the last 16 of
    // them.
    return alignment != 0 ? AllocateInBlockAligned(size, alignment) : nullptr;
}

void* StackAllocator::Allocate(size_t size, size_t alignment)
{
    alignment = NormalizeAlignment(alignment);
    if (alignment == 0)
        return nullptr;
    if (void* pointer = AllocateInBlock(size, alignment))
        return pointer;
    BaseAllocator* overflow = OverflowAllocator();
    void* pointer = overflow->Allocate(size, alignment);
    // Counts the size the overflow allocator reports, the same figure TryDeallocate later
    // subtracts.
    if (pointer != nullptr)
        CountOverflow(overflow->GetPtrSize(pointer), 0);
    return pointer;
}

bool StackAllocator::RefuseSecondRelease()
{
    LogMessage("StackAllocator: block released twice", 0, "", __LINE__, kLogModeError);
    // True means the pointer has been dealt with, so TryDeallocate does not go on to offer it to
    // the overflow allocator.
    return true;
}

void StackAllocator::PopReleasedBelow(char* top)
{
    // The count is of the blocks in the stack's own block: with none live,
    // every block below is released and the walk would reach the bottom.
    if (m_AllocationCount == 0)
        top = nullptr;
    // With A, B and C stacked and B already marked, releasing C arrives here with B; the walk
    // passes B and makes A the top.
    while (top != nullptr && IsReleased(top))
        top = HeaderOf(top)->previousTop;
    SetTop(top);
}

bool StackAllocator::TryDeallocate(void* pointer)
{
    if (pointer == nullptr || ReleaseInBlock(pointer))
        return true;
    // Only blocks this stack overflowed may go to the overflow allocator.
    BaseAllocator* overflow = OverflowAllocator();
    if (!overflow->Contains(pointer))
        return false;
    // The size has to be read while the block still exists.
    CountOverflow(0, overflow->GetPtrSize(pointer));
    overflow->Deallocate(pointer);
    return true;
}

void StackAllocator::Deallocate(void* pointer) { TryDeallocate(pointer); }

void* StackAllocator::Reallocate(void* pointer, size_t size, size_t alignment)
{
    if (pointer == nullptr)
        return Allocate(size, alignment);
    alignment = NormalizeAlignment(alignment);
    if (alignment == 0)
        return nullptr;
    if (!InBlock(pointer))
    {
        BaseAllocator* overflow = OverflowAllocator();
        if (!overflow->Contains(pointer))
            return nullptr;
        const size_t oldBytes = overflow->GetPtrSize(pointer);
        void* resized = overflow->Reallocate(pointer, size, alignment);
        if (resized != nullptr)
            CountOverflow(overflow->GetPtrSize(resized), oldBytes);
        return resized;
    }
    const size_t oldSize = RecordedSize(pointer);
    // Free space is measured from the aligned top end and held at 0 when that lies past the block,
    // where the subtraction would wrap.
    const uintptr_t topEnd = AlignUp(AddressOf(m_TopEnd), alignment);
    const size_t freeBytes =
        topEnd - AddressOf(m_Block) < m_BlockSize ? m_BlockSize - (topEnd - AddressOf(m_Block)) : 0;
    // Only the top block can grow in place; a lower one may keep its size or shrink. With a
    // 1,024-byte block and a 100-byte top at offset 16, the top end aligns to 128, 896 bytes are
    // free, and the top can grow to 995 bytes.
    const bool fits = (pointer == m_Top || oldSize >= size) && AddressOf(pointer) % alignment == 0 &&
                      freeBytes + oldSize > size && size <= kLargestRequest;
    if (fits)
    {
        // The size limit keeps the shifted value within 32 bits; the released bit is carried over.
        HeaderOf(pointer)->word = static_cast<uint32_t>(size << 1) | (HeaderOf(pointer)->word & kReleasedBit);
        m_UsedBytes -= oldSize;
        AddUsedBytes(size);
        // SetTop reads the size from the header, so it must follow the header write.
        if (pointer == m_Top)
            SetTop(m_Top);
        return pointer;
    }
    void* moved = Allocate(size, alignment);
    // On failure the old block is untouched and still belongs to the caller.
    if (moved == nullptr)
        return nullptr;
    memcpy(moved, pointer, std::min(oldSize, size));
    // Released only after the copy. If the new block landed in the stack it lies above the old
    // one, which is then just marked until the new one goes.
    TryDeallocate(pointer);
    return moved;
}

bool StackAllocator::Contains(const void* pointer)
{
    // Ownership goes by range: while the stack holds a block, any address inside its memory
    // answers true, interior ones included.
    if (pointer != nullptr && (pointer == m_Top || (m_Top != nullptr && InBlock(pointer))))
        return true;
    return OverflowAllocator()->Contains(pointer);
}

size_t StackAllocator::GetPtrSize(const void* pointer)
{
    return InBlock(pointer) ? RecordedSize(pointer) : OverflowAllocator()->GetPtrSize(pointer);
}

void StackAllocator::FrameMaintenance(bool)
{
    // The contents are not copied, so no block may be live. Waiting for the overflow to drain lets
    // the peak cover the whole period.
    if (m_Top != nullptr || m_OverflowBytes > 0 || m_OverflowPeakBytes == 0)
        return;
    // A 65,536-byte block with an overflow peak of 10,000 needs 75,536 and grows to 131,072.
    const size_t size = GrownBlockSize(m_BlockSize + m_OverflowPeakBytes);
    char* block = static_cast<char*>(LowLevelAllocator::Malloc(size));
    // The old block and the recorded peak are kept, so the next call tries again.
    if (block == nullptr)
        return;
    LowLevelAllocator::Free(m_Block, m_BlockSize);
    m_Block = block;
    m_BlockSize = size;
    m_ReservedBytes = size;
    m_OverflowBytes = 0;
    m_OverflowPeakBytes = 0;
    SetTop(nullptr);
}

bool StackAllocator::Resize(size_t size)
{
    // A resize can move the block, which would invalidate both the pointers handed out and the
    // previous-top links in the headers.
    if (m_Top != nullptr)
    {
        LogMessage("StackAllocator: cannot resize a stack that holds blocks", 0, "", __LINE__, kLogModeError);
        return false;
    }
    // The system's realloc to 0 bytes would free the block; take a fresh one.
    char* block = static_cast<char*>(size > 0 ? LowLevelAllocator::Realloc(m_Block, size, m_BlockSize)
                                              : LowLevelAllocator::Malloc(0));
    if (block == nullptr)
        return false;
    // Realloc has already dealt with the old block; only the fresh one for size 0 leaves it to be
    // freed here.
    if (size == 0)
        LowLevelAllocator::Free(m_Block, m_BlockSize);
    m_Block = block;
    m_BlockSize = size;
    m_ReservedBytes = size;
    // The top end still points into the old block until this resets it.
    SetTop(nullptr);
    return true;
}
