// Sums what each request can take of a block, its size and the most its
// alignment can waste, so a constant made once through it can be made again
// in one block of exactly that size.
#pragma once

#include <cstdint>

#include "Runtime/Animation/Kinetra/Allocators.h"

class CountingAllocator : public kinetra::memory::Allocator
{
public:
    explicit CountingAllocator(kinetra::memory::Allocator& inner) : m_Inner(inner) {}
    void* Allocate(uint64_t size, uint64_t alignment) override
    {
        m_Bytes += size + alignment - 1;
        return m_Inner.Allocate(size, alignment);
    }
    void Deallocate(void* pointer) override { m_Inner.Deallocate(pointer); }
    uint64_t GetBytes() const { return m_Bytes; }

private:
    kinetra::memory::Allocator& m_Inner;
    uint64_t m_Bytes = 0;
};
