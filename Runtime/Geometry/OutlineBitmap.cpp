// The alpha mask, its dilation and the corner mask of sprite outlines.
#include "Runtime/Geometry/OutlineBitmap.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace
{
constexpr int kBytesPerPixel = 4;
constexpr int kAlphaByte = 3;
// Up to this distance, growing the mask a step at a time on whole words
// costs less than its distance field.
constexpr int kMaxStepwiseDilation = 8;

// Row words shifted one bit towards higher x (each bit takes its left
// neighbour's value) and towards lower x.
uint32_t ShiftedFromLeft(const uint32_t* row, size_t i)
{
    return (row[i] << 1) | (i > 0 ? row[i - 1] >> 31 : 0u);
}
uint32_t ShiftedFromRight(const uint32_t* row, size_t i, size_t rowWords)
{
    return (row[i] >> 1) | (i + 1 < rowWords ? row[i + 1] << 31 : 0u);
}

// Sets the bits of the row's pixels whose alpha is above the threshold, 16
// pixels at a time where the target has SSE2; returns how many pixels from
// the row's start it has done.
int SetAlphaBitsOfBlocks([[maybe_unused]] const uint8_t* row, [[maybe_unused]] int width,
                         [[maybe_unused]] int threshold, [[maybe_unused]] uint32_t* bits)
{
#if defined(__SSE2__)
    constexpr int kBlock = 16;
    // Alphas are 0 to 255, so a threshold outside -1 to 255 answers as the
    // nearest of those, which the 16-bit comparison holds.
    const __m128i limit = _mm_set1_epi16(static_cast<int16_t>(std::clamp(threshold, -1, 255)));
    int x = 0;
    for (; x + kBlock <= width; x += kBlock)
    {
        const uint8_t* block = row + static_cast<size_t>(x) * kBytesPerPixel;
        __m128i alpha[4];
        for (int i = 0; i < 4; ++i)
            alpha[i] = _mm_srli_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * i)), 24);
        const __m128i low = _mm_cmpgt_epi16(_mm_packs_epi32(alpha[0], alpha[1]), limit);
        const __m128i high = _mm_cmpgt_epi16(_mm_packs_epi32(alpha[2], alpha[3]), limit);
        const uint32_t above = static_cast<uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(low, high)));
        bits[x / 32] |= above << (x % 32);
    }
    return x;
#else
    return 0;
#endif
}
}  // namespace

std::vector<uint32_t> OutlineBitmap::CopyRows() const
{
    const size_t rowWords = RowWords();
    std::vector<uint32_t> rows(rowWords * static_cast<size_t>(m_Height), 0u);
    for (int y = 0; y < m_Height; ++y)
        m_Bits.CopyRangeTo(IndexOf(0, y), static_cast<size_t>(m_Width), rows.data() + rowWords * y);
    return rows;
}

void OutlineBitmap::OrRows(const std::vector<uint32_t>& rows)
{
    const size_t rowWords = RowWords();
    for (int y = 0; y < m_Height; ++y)
        m_Bits.OrRange(IndexOf(0, y), static_cast<size_t>(m_Width), rows.data() + rowWords * y);
}

OutlineBitmap::OutlineBitmap(int width, int height)
    : m_Width(std::max(width, 0)), m_Height(std::max(height, 0)),
      m_Bits(static_cast<size_t>(std::max(width, 0)) * static_cast<size_t>(std::max(height, 0)), kMemDefault)
{}

uint32_t OutlineBitmap::GetBlock3x3AtSide(int x, int y) const
{
    uint32_t block = 0;
    for (int row = 0; row < 3; ++row)
    {
        for (int column = 0; column < 3; ++column)
            block |= (Get(x - 1 + column, y - 1 + row) ? 1u : 0u) << (3 * row + column);
    }
    return block;
}

void OutlineBitmap::ToggleSpan(int from, int to, int y)
{
    from = std::max(from, 0);
    to = std::min(to, m_Width);
    if (y < 0 || y >= m_Height || from >= to)
        return;
    m_Bits.FlipRange(IndexOf(from, y), static_cast<size_t>(to - from));
}

void OutlineBitmap::ComputeDistanceField(std::vector<int>& distances) const
{
    const int width = m_Width;
    const int height = m_Height;
    distances.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    const int far = width + height;
    for (int y = 0; y < height; ++y)
    {
        int* row = distances.data() + static_cast<size_t>(y) * width;
        const int* below = y > 0 ? row - width : nullptr;
        const size_t rowStart = static_cast<size_t>(y) * width;
        for (int x = 0; x < width; ++x)
        {
            if (m_Bits.Test(rowStart + x))
                continue;
            int distance = far;
            if (below != nullptr)
                distance = std::min(distance, below[x] + 1);
            if (x > 0)
                distance = std::min(distance, row[x - 1] + 1);
            row[x] = distance;
        }
    }
    for (int y = height - 1; y >= 0; --y)
    {
        int* row = distances.data() + static_cast<size_t>(y) * width;
        const int* above = y < height - 1 ? row + width : nullptr;
        for (int x = width - 1; x >= 0; --x)
        {
            if (above != nullptr)
                row[x] = std::min(row[x], above[x] + 1);
            if (x < width - 1)
                row[x] = std::min(row[x], row[x + 1] + 1);
        }
    }
}

void OutlineBitmap::Dilate(int distance)
{
    if (m_Width == 0 || m_Height == 0)
        return;
    if (distance > 0 && distance <= kMaxStepwiseDilation)
    {
        // Cells within city-block distance d of a set cell are those d
        // steps to a side or up or down away.
        const size_t rowWords = RowWords();
        const uint32_t lastWordMask = m_Width % 32 == 0 ? ~0u : (1u << (m_Width % 32)) - 1u;
        std::vector<uint32_t> rows = CopyRows();
        std::vector<uint32_t> grown(rows.size());
        for (int step = 0; step < distance; ++step)
        {
            for (int y = 0; y < m_Height; ++y)
            {
                const uint32_t* row = rows.data() + rowWords * y;
                const uint32_t* below = y > 0 ? row - rowWords : nullptr;
                const uint32_t* above = y + 1 < m_Height ? row + rowWords : nullptr;
                uint32_t* out = grown.data() + rowWords * y;
                for (size_t i = 0; i < rowWords; ++i)
                    out[i] = row[i] | ShiftedFromLeft(row, i) | ShiftedFromRight(row, i, rowWords) |
                             (below != nullptr ? below[i] : 0u) | (above != nullptr ? above[i] : 0u);
                out[rowWords - 1] &= lastWordMask;
            }
            rows.swap(grown);
        }
        OrRows(rows);
        return;
    }
    std::vector<int> distances;
    ComputeDistanceField(distances);
    for (size_t i = 0; i < distances.size(); ++i)
    {
        if (distances[i] <= distance)
            m_Bits.Set(i);
    }
}

OutlineBitmap OutlineBitmap::FromAlpha(const uint8_t* pixels, int width, int height, int threshold, int dilation)
{
    OutlineBitmap solid(width, height);
    const size_t rowWords = solid.RowWords();
    std::vector<uint32_t> rows(rowWords * static_cast<size_t>(solid.m_Height), 0u);
    for (int y = 0; y < solid.m_Height; ++y)
    {
        const uint8_t* row = pixels + static_cast<size_t>(y) * static_cast<size_t>(solid.m_Width) * kBytesPerPixel;
        uint32_t* bits = rows.data() + rowWords * y;
        const int done = SetAlphaBitsOfBlocks(row, solid.m_Width, threshold, bits);
        for (int x = done; x < solid.m_Width; ++x)
            bits[x / 32] |= static_cast<uint32_t>(row[x * kBytesPerPixel + kAlphaByte] > threshold) << (x % 32);
    }
    if (dilation != 0)
    {
        solid.OrRows(rows);
        solid.Dilate(dilation);
        rows = solid.CopyRows();
    }

    // A corner is set when any of the (up to) four pixels around it is: the
    // pixel rows above and below it merged, then each corner takes the
    // merged pixels left and right of it.
    OutlineBitmap corners(solid.m_Width + 1, solid.m_Height + 1);
    const size_t cornerWords = corners.RowWords();
    std::vector<uint32_t> merged(cornerWords, 0u);
    std::vector<uint32_t> cornerRow(cornerWords, 0u);
    for (int y = 0; y <= solid.m_Height; ++y)
    {
        const uint32_t* below = y > 0 ? rows.data() + rowWords * (y - 1) : nullptr;
        const uint32_t* above = y < solid.m_Height ? rows.data() + rowWords * y : nullptr;
        uint32_t any = 0;
        for (size_t i = 0; i < rowWords; ++i)
        {
            merged[i] = (below != nullptr ? below[i] : 0u) | (above != nullptr ? above[i] : 0u);
            any |= merged[i];
        }
        if (any == 0)
            continue;
        for (size_t i = 0; i < cornerWords; ++i)
            cornerRow[i] = merged[i] | ShiftedFromLeft(merged.data(), i);
        corners.m_Bits.OrRange(corners.IndexOf(0, y), static_cast<size_t>(corners.m_Width), cornerRow.data());
    }
    return corners;
}
