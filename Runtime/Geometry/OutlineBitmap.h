// OutlineBitmap: the bit masks a sprite outline is traced on. The pixel mask
// holds the pixels whose alpha passes the threshold (optionally grown by a
// city-block distance); the corner mask derived from it has one more row and
// column, a bit for every corner of a set pixel.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Support/DynamicBitset.h"

class OutlineBitmap
{
public:
    // width x height cleared bits under the "Default" label.
    OutlineBitmap(int width, int height);

    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    const DynamicBitset& GetBits() const { return m_Bits; }

    // False outside the mask.
    bool Get(int x, int y) const { return Contains(x, y) && m_Bits.Test(IndexOf(x, y)); }
    // The 3 x 3 cells around (x, y) as nine bits, bit (dy + 1) * 3 + dx + 1
    // for cell (x + dx, y + dy); cells outside the mask read as clear.
    uint32_t GetBlock3x3(int x, int y) const
    {
        const bool inside = x >= 1 && y >= 1 && x + 1 < m_Width && y + 1 < m_Height;
        if (inside)
        {
            const size_t middle = IndexOf(x - 1, y);
            const size_t width = static_cast<size_t>(m_Width);
            return ReadThreeBits(middle - width) | ReadThreeBits(middle) << 3 | ReadThreeBits(middle + width) << 6;
        }
        return GetBlock3x3AtSide(x, y);
    }
    // These do nothing outside the mask.
    void Set(int x, int y)
    {
        if (Contains(x, y))
            m_Bits.Set(IndexOf(x, y));
    }
    void Toggle(int x, int y)
    {
        if (Contains(x, y))
            m_Bits.Flip(IndexOf(x, y));
    }
    void Clear(int x, int y)
    {
        if (Contains(x, y))
            m_Bits.Reset(IndexOf(x, y));
    }
    // Toggles the cells of row y from x = from up to (not including) x = to,
    // those inside the mask.
    void ToggleSpan(int from, int to, int y);

    // The corner mask ((width + 1) x (height + 1)) of the pixels whose alpha
    // byte (the fourth of each pixel) is above the threshold, after growing
    // them by `dilation` pixels when it is not 0.
    static OutlineBitmap FromAlpha(const uint8_t* pixels, int width, int height, int threshold, int dilation);

    // Sets every cell within city-block distance `distance` of a set cell.
    void Dilate(int distance);
    // City-block distance of every cell (row-major) to the nearest set cell,
    // capped at width + height.
    void ComputeDistanceField(std::vector<int>& distances) const;

private:
    // The mask's rows as words of their own (RowWords() per row), and back:
    // the bits of rows are ORed into the mask.
    size_t RowWords() const { return (static_cast<size_t>(m_Width) + 31) / 32; }
    std::vector<uint32_t> CopyRows() const;
    void OrRows(const std::vector<uint32_t>& rows);

    // GetBlock3x3 of a block that reaches over a side of the mask.
    uint32_t GetBlock3x3AtSide(int x, int y) const;
    // Bits `bit` to `bit` + 2, which lie inside the mask, as bits 0 to 2.
    uint32_t ReadThreeBits(size_t bit) const
    {
        const uint32_t* words = m_Bits.GetWords();
        const size_t word = bit / 32;
        const unsigned shift = static_cast<unsigned>(bit % 32);
        uint32_t bits = words[word] >> shift;
        // The bits lie inside the mask, so a word after this one holds any
        // of them that this one does not.
        if (shift > 29)
            bits |= words[word + 1] << (32 - shift);
        return bits & 7u;
    }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < m_Width && y < m_Height; }
    size_t IndexOf(int x, int y) const
    {
        return static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(m_Width);
    }

    int m_Width;
    int m_Height;
    DynamicBitset m_Bits;
};
