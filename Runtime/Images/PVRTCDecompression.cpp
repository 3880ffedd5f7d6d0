#include "Runtime/Images/PVRTCDecompression.h"

#include <algorithm>

#include "Runtime/Core/Assert.h"
#include "Runtime/Memory/MemoryAlignment.h"

namespace
{
constexpr int kWordHeight = 4;
constexpr int kStandardWeights[4] = {0, 3, 5, 8};
constexpr int kPunchThroughWeights[4] = {0, 4, 4, 8};

struct Word
{
    uint32_t modulation;
    uint32_t color;
};

// Colours as 5-bit red, green, blue and 4-bit alpha.
struct Color5554
{
    int c[4];
};

int Widen4To5(int v) { return (v << 1) | (v >> 3); }

Color5554 UnpackColorB(uint32_t color)
{
    if (color & 0x80000000u)
        return {{static_cast<int>((color >> 26) & 31), static_cast<int>((color >> 21) & 31),
                 static_cast<int>((color >> 16) & 31), 15}};
    return {{Widen4To5((color >> 24) & 15), Widen4To5((color >> 20) & 15), Widen4To5((color >> 16) & 15),
             static_cast<int>(((color >> 28) & 7) << 1)}};
}

Color5554 UnpackColorA(uint32_t color)
{
    if (color & 0x8000u)
        return {{static_cast<int>((color >> 10) & 31), static_cast<int>((color >> 5) & 31),
                 Widen4To5((color >> 1) & 15), 15}};
    const int b3 = static_cast<int>((color >> 1) & 7);
    return {{Widen4To5((color >> 8) & 15), Widen4To5((color >> 4) & 15), (b3 << 2) | (b3 >> 1),
             static_cast<int>(((color >> 12) & 7) << 1)}};
}

class PVRTCImage
{
public:
    PVRTCImage(const uint8_t* source, int width, int height, bool twoBitsPerPixel)
        : m_Source(source), m_TwoBits(twoBitsPerPixel), m_WordWidth(twoBitsPerPixel ? 8 : 4),
          m_WordsX(PVRTCWordsAcross(width, twoBitsPerPixel)), m_WordsY(PVRTCWordsDown(height))
    {}

    void DecodePixel(int x, int y, uint8_t* rgba)
    {
        const int gridWidth = m_WordsX * m_WordWidth;
        const int gridHeight = m_WordsY * kWordHeight;
        const int sx = (x - m_WordWidth / 2) & (gridWidth - 1);
        const int sy = (y - kWordHeight / 2) & (gridHeight - 1);
        LoadNeighbourhood(sx / m_WordWidth, sy / kWordHeight);
        const int fx = sx % m_WordWidth;
        const int fy = sy % kWordHeight;
        const int weights[4] = {(m_WordWidth - fx) * (kWordHeight - fy), fx * (kWordHeight - fy),
                                (m_WordWidth - fx) * fy, fx * fy};
        const int total = m_WordWidth * kWordHeight;
        bool punchThrough = false;
        const int modulation = ModulationWeight(x, y, punchThrough);
        for (int ch = 0; ch < 4; ++ch)
        {
            int sumA = 0;
            int sumB = 0;
            for (int n = 0; n < 4; ++n)
            {
                sumA += m_A[n].c[ch] * weights[n];
                sumB += m_B[n].c[ch] * weights[n];
            }
            const int a = Widen(sumA, total, ch == 3);
            const int b = Widen(sumB, total, ch == 3);
            rgba[ch] = static_cast<uint8_t>((a * 8 + (b - a) * modulation) >> 3);
        }
        if (punchThrough)
            rgba[3] = 0;
    }

private:
    // A weighted sum of 5-bit colours or 4-bit alphas to 8 bits, by bit
    // replication.
    static int Widen(int sum, int total, bool alpha)
    {
        if (alpha)
        {
            const int t = sum * 16 / total;
            return t + (t >> 4);
        }
        const int t = sum * 8 / total;
        return t + (t >> 5);
    }

    Word WordAt(int wx, int wy) const
    {
        const uint8_t* p = m_Source + static_cast<size_t>(PVRTCTwiddleIndex(wx, wy, m_WordsX, m_WordsY)) * 8;
        const auto load32 = [](const uint8_t* b) {
            return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
                   (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
        };
        return Word{load32(p), load32(p + 4)};
    }

    void LoadNeighbourhood(int wx, int wy)
    {
        if (wx == m_CachedX && wy == m_CachedY)
            return;
        m_CachedX = wx;
        m_CachedY = wy;
        const int right = (wx + 1) & (m_WordsX - 1);
        const int down = (wy + 1) & (m_WordsY - 1);
        const Word words[4] = {WordAt(wx, wy), WordAt(right, wy), WordAt(wx, down), WordAt(right, down)};
        for (int n = 0; n < 4; ++n)
        {
            m_A[n] = UnpackColorA(words[n].color);
            m_B[n] = UnpackColorB(words[n].color);
        }
    }

    // The stored weight of a pixel of a 2-bit word: 1 bit per pixel, or a
    // 2-bit index where x + y is even. The flags of the unstored pixels
    // share bit 0 (and, when bit 0 is set, bit 20) with the indices of
    // stored pixels 0 and 10, which then repeat their other bit.
    int StoredTwoBitWeight(const Word& word, int lx, int ly) const
    {
        const int bit = ly * 8 + lx;
        if ((word.color & 1) == 0)
            return ((word.modulation >> bit) & 1) ? 8 : 0;
        const int position = bit >> 1;
        int index = static_cast<int>((word.modulation >> (position * 2)) & 3);
        if (position == 0 || (position == 10 && (word.modulation & 1)))
            index = (index & 2) | (index >> 1);
        return kStandardWeights[index];
    }

    int TwoBitWeightAt(int x, int y) const
    {
        x &= m_WordsX * m_WordWidth - 1;
        y &= m_WordsY * kWordHeight - 1;
        return StoredTwoBitWeight(WordAt(x / m_WordWidth, y / kWordHeight), x % m_WordWidth, y % kWordHeight);
    }

    int ModulationWeight(int x, int y, bool& punchThrough) const
    {
        const Word word = WordAt(x / m_WordWidth, y / kWordHeight);
        const int lx = x % m_WordWidth;
        const int ly = y % kWordHeight;
        if (!m_TwoBits)
        {
            const int index = static_cast<int>((word.modulation >> (2 * (ly * 4 + lx))) & 3);
            if ((word.color & 1) == 0)
                return kStandardWeights[index];
            punchThrough = index == 2;
            return kPunchThroughWeights[index];
        }
        if ((word.color & 1) == 0 || ((lx + ly) & 1) == 0)
            return StoredTwoBitWeight(word, lx, ly);
        const int horizontal = TwoBitWeightAt(x - 1, y) + TwoBitWeightAt(x + 1, y);
        const int vertical = TwoBitWeightAt(x, y - 1) + TwoBitWeightAt(x, y + 1);
        if ((word.modulation & 1) == 0)
            return (horizontal + vertical + 2) / 4;
        if ((word.modulation >> 20) & 1)
            return (vertical + 1) / 2;
        return (horizontal + 1) / 2;
    }

    const uint8_t* m_Source;
    bool m_TwoBits;
    int m_WordWidth;
    int m_WordsX;
    int m_WordsY;
    int m_CachedX = -1;
    int m_CachedY = -1;
    Color5554 m_A[4] = {};
    Color5554 m_B[4] = {};
};
}  // namespace

int PVRTCWordsAcross(int width, bool twoBitsPerPixel) { return std::max(width / (twoBitsPerPixel ? 8 : 4), 2); }

int PVRTCWordsDown(int height) { return std::max(height / kWordHeight, 2); }

uint32_t PVRTCTwiddleIndex(int x, int y, int wordsX, int wordsY)
{
    uint32_t index = 0;
    int bit = 0;
    int k = 0;
    for (; (1 << k) < std::min(wordsX, wordsY); ++k)
    {
        index |= static_cast<uint32_t>((y >> k) & 1) << bit++;
        index |= static_cast<uint32_t>((x >> k) & 1) << bit++;
    }
    const int longer = wordsX > wordsY ? x : y;
    return index | (static_cast<uint32_t>(longer >> k) << bit);
}

void DecompressPVRTC(const uint8_t* source, int width, int height, bool twoBitsPerPixel, int outputWidth,
                     uint8_t* output)
{
    MOXEL_ASSERT(IsPowerOfTwo(static_cast<size_t>(std::max(width, 0))) &&
                 IsPowerOfTwo(static_cast<size_t>(std::max(height, 0))) && outputWidth >= width);
    PVRTCImage image(source, width, height, twoBitsPerPixel);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.DecodePixel(x, y, output + (static_cast<size_t>(y) * outputWidth + x) * 4);
}
