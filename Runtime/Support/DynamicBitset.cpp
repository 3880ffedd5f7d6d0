// The bit set's labelled word storage.
#include "Runtime/Support/DynamicBitset.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "Runtime/Memory/LabelAllocation.h"

namespace
{
constexpr size_t kWordAlignment = 16;
}  // namespace

DynamicBitset::DynamicBitset(size_t bitCount, MemLabelIdentifier label) : m_Label(label) { Allocate(bitCount); }

DynamicBitset::DynamicBitset(const DynamicBitset& other) : m_Label(other.m_Label)
{
    Allocate(other.m_BitCount);
    // An empty set has null words, which memcpy must not be given even for zero bytes.
    if (m_WordCount != 0)
        std::memcpy(m_Words, other.m_Words, m_WordCount * sizeof(uint32_t));
}

DynamicBitset& DynamicBitset::operator=(const DynamicBitset& other)
{
    if (this != &other)
    {
        // The copy is complete before the move assignment frees the old words, and the target
        // takes over the source's label too.
        DynamicBitset copy(other);
        *this = std::move(copy);
    }
    return *this;
}

// The source is left as an empty set with null words, so its destructor cannot free the storage
// that moved here.
DynamicBitset::DynamicBitset(DynamicBitset&& other) noexcept
    : m_Label(other.m_Label), m_Words(std::exchange(other.m_Words, nullptr)),
      m_BitCount(std::exchange(other.m_BitCount, 0)), m_WordCount(std::exchange(other.m_WordCount, 0))
{}

DynamicBitset& DynamicBitset::operator=(DynamicBitset&& other) noexcept
{
    if (this != &other)
    {
        // The old words go back under the old label, so this must run before m_Label is
        // overwritten.
        Free();
        m_Label = other.m_Label;
        m_Words = std::exchange(other.m_Words, nullptr);
        m_BitCount = std::exchange(other.m_BitCount, 0);
        m_WordCount = std::exchange(other.m_WordCount, 0);
    }
    return *this;
}

void DynamicBitset::Allocate(size_t bitCount)
{
    m_BitCount = bitCount;
    // Rounds up to whole words: 33 bits give (33 + 31) / 32 = 2 words, 32 bits give 1 and 0 bits
    // give 0.
    m_WordCount = (bitCount + kBitsPerWord - 1) / kBitsPerWord;
    if (m_WordCount == 0)
        return;
    m_Words = static_cast<uint32_t*>(LabelAlloc(m_WordCount * sizeof(uint32_t), kWordAlignment, m_Label));
    std::memset(m_Words, 0, m_WordCount * sizeof(uint32_t));
}

void DynamicBitset::Free()
{
    LabelFree(m_Words, m_Label);
    m_Words = nullptr;
    m_BitCount = 0;
    m_WordCount = 0;
}

// Each pass handles the part of the range inside one word. From 30 with count 5, the first pass
// flips bits 30-31 of word 0 (span 2, ones 3) and the second flips bits 0-2 of word 1 (span 3,
// ones 7).
void DynamicBitset::FlipRange(size_t from, size_t count)
{
    MOXEL_ASSERT(from + count <= m_BitCount);
    constexpr size_t wordBits = kBitsPerWord;
    const size_t end = from + count;
    for (size_t bit = from; bit < end;)
    {
        const size_t shift = bit % wordBits;
        const size_t span = std::min(wordBits - shift, end - bit);
        // A full word needs its own case because shifting a 32-bit value by 32 is undefined.
        const uint32_t ones = span == wordBits ? ~0u : (1u << span) - 1u;
        m_Words[bit / wordBits] ^= ones << shift;
        bit += span;
    }
}

size_t DynamicBitset::FindFirstSetFrom(size_t from) const
{
    if (from >= m_BitCount)
        return m_BitCount;
    size_t word = from / kBitsPerWord;
    // Hides the bits below `from` in the first word only: from 35 starts in word 1 with its bits
    // 0-2 masked off. Later words are read whole.
    uint32_t bits = m_Words[word] & (~0u << (from % kBitsPerWord));
    while (bits == 0)
    {
        if (++word == m_WordCount)
            return m_BitCount;
        bits = m_Words[word];
    }
    const size_t found = word * kBitsPerWord + static_cast<size_t>(__builtin_ctz(bits));
    // The last word can have unused bits past the count; a hit there is reported as none found.
    return found < m_BitCount ? found : m_BitCount;
}

namespace
{
// The range's word k with its bits past `count` cleared.
uint32_t RangeWord(const uint32_t* words, size_t k, size_t count)
{
    // Needs k * 32 < count, or the subtraction wraps. With count 40, word 1 has 8 bits left and is
    // masked with 0xFF.
    const size_t left = count - k * DynamicBitset::kBitsPerWord;
    return left >= DynamicBitset::kBitsPerWord ? words[k] : words[k] & ((1u << left) - 1u);
}
}  // namespace

// Each output word joins the high part of one source word to the low part of the next. From 40
// with count 30, shift is 8: word 1 of the set supplies 24 bits, word 2 the bits above them, and
// the final mask keeps 30.
void DynamicBitset::CopyRangeTo(size_t from, size_t count, uint32_t* words) const
{
    MOXEL_ASSERT(from + count <= m_BitCount);
    const size_t rangeWords = (count + kBitsPerWord - 1) / kBitsPerWord;
    const size_t shift = from % kBitsPerWord;
    const uint32_t* source = m_Words + from / kBitsPerWord;
    const size_t sourceLeft = m_WordCount - from / kBitsPerWord;
    for (size_t k = 0; k < rangeWords; ++k)
    {
        uint32_t value = source[k] >> shift;
        // A shift of 0 would make the left shift 32, which is undefined. The second test keeps the
        // read inside the storage when the range ends in the set's last word.
        if (shift != 0 && k + 1 < sourceLeft)
            value |= source[k + 1] << (kBitsPerWord - shift);
        words[k] = value;
    }
    // The last word may have picked up set bits that lie beyond the range, so they are cleared
    // here.
    if (rangeWords != 0)
        words[rangeWords - 1] = RangeWord(words, rangeWords - 1, count);
}

void DynamicBitset::OrRange(size_t at, size_t count, const uint32_t* words)
{
    MOXEL_ASSERT(at + count <= m_BitCount);
    const size_t rangeWords = (count + kBitsPerWord - 1) / kBitsPerWord;
    const size_t shift = at % kBitsPerWord;
    uint32_t* target = m_Words + at / kBitsPerWord;
    for (size_t k = 0; k < rangeWords; ++k)
    {
        // Masking first keeps bits past `count` in the caller's last word from reaching the set.
        const uint32_t value = RangeWord(words, k, count);
        target[k] |= value << shift;
        // Bits carried into the next word exist only where the range
        // reaches it, which lies inside the set.
        if (shift != 0 && (value >> (kBitsPerWord - shift)) != 0)
            target[k + 1] |= value >> (kBitsPerWord - shift);
    }
}
