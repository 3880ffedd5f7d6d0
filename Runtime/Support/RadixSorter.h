// RadixSorter: a least-significant-byte-first radix sort of 32-bit keys that
// leaves the keys in place and produces their ranks (the key indices in
// sorted order). The ranks survive between sorts of the same count, so a
// series of stable sorts on different keys orders by the last key first.
#pragma once

#include <cstdint>
#include <vector>

class RadixSorter
{
public:
    // Sorts starting from the ranks of the previous sort of the same count
    // (0, 1, 2, ... when the count changed); keys that are already in order
    // leave the ranks untouched.
    const uint32_t* Sort(const uint32_t* keys, uint32_t count, bool isSigned);

    const uint32_t* GetRanks() const { return m_Ranks.data(); }

private:
    bool IsInRankOrder(const uint32_t* keys, uint32_t count, bool isSigned) const;
    void ComputeOffsets(int byte, uint32_t negativeCount, bool isSigned);

    uint32_t m_Histograms[4][256] = {};
    uint32_t m_Offsets[256] = {};
    std::vector<uint32_t> m_Ranks;
    std::vector<uint32_t> m_SecondRanks;
};
