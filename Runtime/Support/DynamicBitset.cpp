// The bit set's labelled word storage.
#include "Runtime/Support/DynamicBitset.h"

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
    if (m_WordCount != 0)
        std::memcpy(m_Words, other.m_Words, m_WordCount * sizeof(uint32_t));
}

DynamicBitset& DynamicBitset::operator=(const DynamicBitset& other)
{
    if (this != &other)
    {
        DynamicBitset copy(other);
        *this = std::move(copy);
    }
    return *this;
}

DynamicBitset::DynamicBitset(DynamicBitset&& other) noexcept
    : m_Label(other.m_Label), m_Words(std::exchange(other.m_Words, nullptr)),
      m_BitCount(std::exchange(other.m_BitCount, 0)), m_WordCount(std::exchange(other.m_WordCount, 0))
{}

DynamicBitset& DynamicBitset::operator=(DynamicBitset&& other) noexcept
{
    if (this != &other)
    {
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

size_t DynamicBitset::FindFirstSetFrom(size_t from) const
{
    if (from >= m_BitCount)
        return m_BitCount;
    size_t word = from / kBitsPerWord;
    uint32_t bits = m_Words[word] & (~0u << (from % kBitsPerWord));
    while (bits == 0)
    {
        if (++word == m_WordCount)
            return m_BitCount;
        bits = m_Words[word];
    }
    const size_t found = word * kBitsPerWord + static_cast<size_t>(__builtin_ctz(bits));
    return found < m_BitCount ? found : m_BitCount;
}
