// StackAllocator: one system block used as a stack by a single thread, for
// short-lived memory. Releases below the top are marked and reclaimed when
// everything above them is gone; what does not fit overflows to the allocator
// bound to TempJobAlloc. Not thread-safe: one thread uses an instance.
#pragma once

#include <cstdint>

#include "Runtime/Memory/BaseAllocator.h"
#include "Runtime/Memory/MemoryAlignment.h"

class StackAllocator : public BaseAllocator
{
public:
    // A block the system refuses leaves the stack empty: every request overflows.
    StackAllocator(size_t blockSize, const char* name);
    ~StackAllocator() override;

    void* Allocate(size_t size, size_t alignment) override;
    void* Reallocate(void* pointer, size_t size, size_t alignment) override;
    void Deallocate(void* pointer) override;
    // False only for a block neither in the stack nor owned by the overflow allocator.
    bool TryDeallocate(void* pointer) override;
    bool Contains(const void* pointer) override;
    size_t GetPtrSize(const void* pointer) override;
    // Grows the block after a period of overflow, once the stack is empty.
    void FrameMaintenance(bool cleanup) override;

    // The part of Allocate served from the stack's own block: null when the
    // request does not fit there (the caller then takes the full path).
    // Inline, so that LabelAlloc takes a temporary block with no call.
    inline void* AllocateInBlock(size_t size, size_t alignment);
    // The part of TryDeallocate for blocks in the stack's own block: false,
    // with nothing done, for any other pointer. Inline likewise; only a
    // second release and reclaiming marked blocks make a call.
    inline bool ReleaseInBlock(void* pointer);

    // Gives the empty stack a block of exactly size bytes; false (block kept)
    // when the stack is not empty or the system refuses.
    bool Resize(size_t size);

    bool IsEmpty() const { return m_Top == nullptr; }
    size_t GetBlockSize() const { return m_BlockSize; }
    size_t GetOverflowBytes() const { return m_OverflowBytes; }
    size_t GetOverflowPeakBytes() const { return m_OverflowPeakBytes; }

private:
    // Each block has a 16-byte header below it: the previous top, and a word
    // of the size above the released bit.
    static constexpr size_t kHeaderBytes = 16;
    static constexpr uint32_t kReleasedBit = 1;
    // Sizes share the header word with the released bit.
    static constexpr size_t kLargestRequest = (size_t(1) << 31) - 1;
    struct Header
    {
        char* previousTop;
        uint32_t word;
        uint32_t unused;
    };
    static_assert(sizeof(Header) == kHeaderBytes);
    static Header* HeaderOf(const void* pointer)
    {
        return reinterpret_cast<Header*>(const_cast<char*>(static_cast<const char*>(pointer)) - kHeaderBytes);
    }
    static size_t RecordedSize(const void* pointer) { return HeaderOf(pointer)->word >> 1; }
    static bool IsReleased(const void* pointer) { return (HeaderOf(pointer)->word & kReleasedBit) != 0; }
    // Header space below a block: a whole number of alignment steps.
    static constexpr size_t HeaderSpace(size_t alignment)
    {
        return AlignDown(alignment - 1 + kHeaderBytes, alignment);
    }

    // AllocateInBlock for a normalized alignment; inline, so that a constant
    // one folds the arithmetic.
    [[gnu::always_inline]] inline void* AllocateInBlockAligned(size_t size, size_t alignment);
    void* AllocateInBlockOverAligned(size_t size, size_t alignment);
    // The release of a block at or above the top, or marked already: logged,
    // nothing changed.
    [[gnu::cold, gnu::noinline]] static bool RefuseSecondRelease();
    // Pops the released blocks from below down to the first live one.
    [[gnu::noinline]] void PopReleasedBelow(char* top);
    // A stack without a block has a size of 0, so this one comparison also
    // refuses every pointer then.
    bool InBlock(const void* pointer) const { return AddressOf(pointer) - AddressOf(m_Block) < m_BlockSize; }
    // Makes top the top block (null: the stack is empty) and records where it ends.
    void SetTop(char* top)
    {
        m_Top = top;
        m_TopEnd = top != nullptr ? top + RecordedSize(top) : m_Block;
    }
    void CountOverflow(size_t bytesAdded, size_t bytesRemoved);
    BaseAllocator* OverflowAllocator() const;

    char* m_Block = nullptr;
    size_t m_BlockSize = 0;
    char* m_Top = nullptr;
    // The end of the top block, or the block start while the stack is empty:
    // a request reads it instead of the top's header.
    char* m_TopEnd = nullptr;
    size_t m_OverflowBytes = 0;
    size_t m_OverflowPeakBytes = 0;
};

void* StackAllocator::AllocateInBlock(size_t size, size_t alignment)
{
    // The minimum alignment, asked for far most often, with constant arithmetic.
    if (alignment <= kMinimumAlignment)
        return AllocateInBlockAligned(size, kMinimumAlignment);
    return AllocateInBlockOverAligned(size, alignment);
}

void* StackAllocator::AllocateInBlockAligned(size_t size, size_t alignment)
{
    // Without a block the top end and the block end are both null: nothing fits.
    const uintptr_t start = AlignUp(AddressOf(m_TopEnd), alignment);
    const uintptr_t blockEnd = AddressOf(m_Block) + m_BlockSize;
    const size_t header = HeaderSpace(alignment);
    if (size > kLargestRequest || start >= blockEnd || blockEnd - start < AlignUp(header + size, alignment))
        return nullptr;
    char* pointer = m_Block + (start - AddressOf(m_Block)) + header;
    *HeaderOf(pointer) = Header{m_Top, static_cast<uint32_t>(size << 1), 0};
    m_Top = pointer;
    m_TopEnd = pointer + size;
    AddAllocation(size, kHeaderBytes);
    return pointer;
}

bool StackAllocator::ReleaseInBlock(void* pointer)
{
    if (!InBlock(pointer))
        return false;
    // Live blocks lie at or below the top (an empty stack's null top is below
    // them all): one above it was popped already.
    Header* header = HeaderOf(pointer);
    if (AddressOf(pointer) > AddressOf(m_Top) || (header->word & kReleasedBit) != 0)
        return RefuseSecondRelease();
    const uint32_t word = header->word;
    RemoveAllocation(word >> 1, kHeaderBytes);
    if (pointer != m_Top)
    {
        header->word = word | kReleasedBit;
        return true;
    }
    char* below = header->previousTop;
    if (below != nullptr && IsReleased(below))
        PopReleasedBelow(below);
    else
        SetTop(below);
    return true;
}
