// DynamicBitset: a fixed number of bits in 32-bit words allocated under a
// memory label; bit i lives in word i / 32 at bit i % 32. The words start
// zeroed, and a set of 0 bits holds no words at all.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Assert.h"
#include "Runtime/Memory/MemoryLabels.h"

class DynamicBitset
{
public:
    static constexpr int kBitsPerWord = 32;

    DynamicBitset(size_t bitCount, MemLabelIdentifier label);
    ~DynamicBitset() { Free(); }
    DynamicBitset(const DynamicBitset& other);
    DynamicBitset& operator=(const DynamicBitset& other);
    DynamicBitset(DynamicBitset&& other) noexcept;
    DynamicBitset& operator=(DynamicBitset&& other) noexcept;

    // Releases the words; the set then holds 0 bits.
    void Free();

    size_t GetBitCount() const { return m_BitCount; }
    size_t GetWordCount() const { return m_WordCount; }
    const uint32_t* GetWords() const { return m_Words; }

    bool Test(size_t bit) const
    {
        MOXEL_ASSERT(bit < m_BitCount);
        return (m_Words[bit / kBitsPerWord] >> (bit % kBitsPerWord)) & 1u;
    }
    void Set(size_t bit)
    {
        MOXEL_ASSERT(bit < m_BitCount);
        m_Words[bit / kBitsPerWord] |= 1u << (bit % kBitsPerWord);
    }
    void Reset(size_t bit)
    {
        MOXEL_ASSERT(bit < m_BitCount);
        m_Words[bit / kBitsPerWord] &= ~(1u << (bit % kBitsPerWord));
    }
    void Flip(size_t bit)
    {
        MOXEL_ASSERT(bit < m_BitCount);
        m_Words[bit / kBitsPerWord] ^= 1u << (bit % kBitsPerWord);
    }
    // Flips `count` bits from `from` on, a word at a time.
    void FlipRange(size_t from, size_t count);
    // The lowest set bit at or after `from`, or the bit count when none is.
    size_t FindFirstSetFrom(size_t from) const;

    // Ranges of bits as words of their own: bit i of a range is bit i % 32
    // of word i / 32, and bits past the range's count are zero. Both need
    // from + count (at + count) within the set.
    void CopyRangeTo(size_t from, size_t count, uint32_t* words) const;
    void OrRange(size_t at, size_t count, const uint32_t* words);

private:
    void Allocate(size_t bitCount);

    MemLabelIdentifier m_Label;
    uint32_t* m_Words = nullptr;
    size_t m_BitCount = 0;
    size_t m_WordCount = 0;
};
