// The allocators of the animation runtime's constants: the interface every
// constant is carved from, the chained arena an asset owns (blocks that grow
// only at the tail and are freed all at once), the bump allocator over a
// buffer its caller owns, and the allocator that hands each request to the
// engine's memory manager under one label.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Memory/MemoryLabels.h"

namespace kinetra::memory
{
class Allocator
{
public:
    // A pointer aligned to `alignment` (a power of two), null when the memory
    // cannot be had.
    virtual void* Allocate(uint64_t size, uint64_t alignment) = 0;
    virtual void Deallocate(void* pointer) = 0;

protected:
    ~Allocator() = default;
};

// An arena of blocks under the "Animation" label. A block is a header of
// three words (next block, data start, capacity) and a 16-byte aligned data
// area; requests are served from the tail by a pointer bump, and what a new
// block leaves behind of the old tail is abandoned.
class ChainedAllocator : public Allocator
{
public:
    explicit ChainedAllocator(uint64_t defaultBlockSize);
    ~ChainedAllocator();
    ChainedAllocator(const ChainedAllocator&) = delete;
    ChainedAllocator& operator=(const ChainedAllocator&) = delete;

    void* Allocate(uint64_t size, uint64_t alignment) override;
    // Frees only with the whole chain.
    void Deallocate(void*) override {}
    // Starts a block of `size` bytes (of at least the default size after an
    // existing tail), so that a constant of known size lands in one block.
    // Nothing for 0 or when the memory manager refuses.
    void Reserve(uint64_t size);
    // Frees every block; the chain is empty again.
    void Reset();

    bool IsEmpty() const { return m_Head == nullptr; }
    uint64_t GetDefaultBlockSize() const { return m_DefaultBlockSize; }
    // The number of bytes left in the tail block; 0 without blocks.
    uint64_t GetTailBytesLeft() const;
    uint32_t GetBlockCount() const;

private:
    struct Block;
    // A block of `capacity` data bytes linked after the tail and made current.
    bool AppendBlock(uint64_t capacity);

    Block* m_Head = nullptr;
    Block* m_Tail = nullptr;
    uint8_t* m_Cursor = nullptr;
    uint64_t m_DefaultBlockSize;
};

// Serves requests from a caller's buffer by a pointer bump and frees
// nothing, so that a flat copy can be laid into memory that already exists.
class InPlaceAllocator : public Allocator
{
public:
    InPlaceAllocator(void* buffer, uint64_t size);

    // Null, with the cursor kept, when the aligned request would end past the
    // buffer; the caller can then retry with a larger one.
    void* Allocate(uint64_t size, uint64_t alignment) override;
    void Deallocate(void*) override {}

    uint64_t GetBytesLeft() const;

private:
    uint8_t* m_Cursor;
    uint8_t* m_Base;
    uint64_t m_Size;
};

// Every request goes to the memory manager under one label.
class KinetraAllocator : public Allocator
{
public:
    explicit KinetraAllocator(MemLabelIdentifier label) : m_Label(label) {}
    void* Allocate(uint64_t size, uint64_t alignment) override;
    void Deallocate(void* pointer) override;

private:
    MemLabelIdentifier m_Label;
};
}  // namespace kinetra::memory
