// Radix sort by ranks: one counting pass, then one placement pass per byte
// that does not already put every key in one bucket.
#include "Runtime/Support/RadixSorter.h"

#include <utility>

namespace
{
constexpr int kBucketCount = 256;
constexpr int kFirstNegativeBucket = 128;

uint32_t ByteOf(uint32_t key, int byte)
{
    return (key >> (8 * byte)) & 0xFF;
}
}  // namespace

// Reads the keys through the current ranks. Equal keys count as ordered, so ties keep the order an
// earlier sort gave them.
bool RadixSorter::IsInRankOrder(const uint32_t* keys, uint32_t count, bool isSigned) const
{
    for (uint32_t i = 1; i < count; ++i)
    {
        const uint32_t previous = keys[m_Ranks[i - 1]];
        const uint32_t current = keys[m_Ranks[i]];
        const bool descending = isSigned ? static_cast<int32_t>(current) < static_cast<int32_t>(previous)
                                         : current < previous;
        if (descending)
            return false;
    }
    return true;
}

// Turns bucket counts into the position where each bucket's first rank goes: counts 2, 0, 3 give
// offsets 0, 2, 2.
void RadixSorter::ComputeOffsets(int byte, uint32_t negativeCount, bool isSigned)
{
    const uint32_t* histogram = m_Histograms[byte];
    // Only the top byte holds the sign. For keys -1 and 5 its values are 0xFF and 0x00, so bucket
    // 255 starts at 0 and bucket 0 at negativeCount, which is 1.
    if (isSigned && byte == 3)
    {
        // The sign byte: negative keys (buckets 128-255) come first.
        uint32_t offset = 0;
        for (int bucket = kFirstNegativeBucket; bucket < kBucketCount; ++bucket)
        {
            m_Offsets[bucket] = offset;
            offset += histogram[bucket];
        }
        offset = negativeCount;
        for (int bucket = 0; bucket < kFirstNegativeBucket; ++bucket)
        {
            m_Offsets[bucket] = offset;
            offset += histogram[bucket];
        }
        return;
    }
    uint32_t offset = 0;
    for (int bucket = 0; bucket < kBucketCount; ++bucket)
    {
        m_Offsets[bucket] = offset;
        offset += histogram[bucket];
    }
}

const uint32_t* RadixSorter::Sort(const uint32_t* keys, uint32_t count, bool isSigned)
{
    // Ranks left by a sort of another count would index past these keys.
    if (count != m_Ranks.size())
    {
        m_Ranks.resize(count);
        m_SecondRanks.resize(count);
        for (uint32_t i = 0; i < count; ++i)
            m_Ranks[i] = i;
    }
    for (auto& histogram : m_Histograms)
        for (uint32_t& counter : histogram)
            counter = 0;
    // One pass serves all four bytes, because reordering ranks never changes how many keys hold a
    // byte value.
    for (uint32_t i = 0; i < count; ++i)
        for (int byte = 0; byte < 4; ++byte)
            ++m_Histograms[byte][ByteOf(keys[i], byte)];
    // Also returns for 0 or 1 keys, so keys[0] exists below.
    if (IsInRankOrder(keys, count, isSigned))
        return m_Ranks.data();

    uint32_t negativeCount = 0;
    if (isSigned)
        for (int bucket = kFirstNegativeBucket; bucket < kBucketCount; ++bucket)
            negativeCount += m_Histograms[3][bucket];

    for (int byte = 0; byte < 4; ++byte)
    {
        // When all keys share this byte, placement would keep the order: for 5, 3, 9 only byte 0
        // needs a pass.
        if (m_Histograms[byte][ByteOf(keys[0], byte)] == count)
            continue;
        ComputeOffsets(byte, negativeCount, isSigned);
        // Visiting keys in current rank order makes each pass stable, which preserves the order
        // set by lower bytes and by previous sorts.
        for (uint32_t i = 0; i < count; ++i)
        {
            const uint32_t rank = m_Ranks[i];
            m_SecondRanks[m_Offsets[ByteOf(keys[rank], byte)]++] = rank;
        }
        // The buffers trade places, so a pointer from an earlier Sort may now address the scratch
        // ranks; use the one returned last.
        std::swap(m_Ranks, m_SecondRanks);
    }
    return m_Ranks.data();
}
