/*
 * Decodes PVRTC words into RGBA bytes in one pass without allocating. DecompressPVRTC builds a
 * PVRTCImage over the caller's data, and Decode visits each cell between four neighbouring words,
 * interpolates their two colour sets across it and blends the two results by the weight that
 * ModulationWeight reads from the pixel's own word. Both the word grid and the pixel grid wrap by
 * masking, so their sizes must be powers of two. The source length is not known here; the caller
 * must supply the whole grid of at least 2 x 2 words.
 */
#include "Runtime/Images/PVRTCDecompression.h"

#include <algorithm>

#include "Runtime/Core/Assert.h"
#include "Runtime/Memory/MemoryAlignment.h"

namespace
{
constexpr int kWordHeight = 4;
constexpr int kStandardWeights[4] = {0, 3, 5, 8};
// Indices 1 and 2 both blend halfway; index 2 also makes the pixel transparent, which
// ModulationWeight reports separately.
constexpr int kPunchThroughWeights[4] = {0, 4, 4, 8};

// Eight source bytes. Bit 0 of color selects the modulation mode, and bits 15 and 31 mark colours
// A and B as opaque.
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

// Copies the top bit into the new low bit so that the range stays full: 15 becomes 31, 8 becomes
// 17 and 0 stays 0.
int Widen4To5(int v) { return (v << 1) | (v >> 3); }

// With the top bit set the colour has 5 bits per channel and full alpha 15. Otherwise it has 4
// bits per channel and 3 bits of alpha, doubled to a 4-bit value, so such a colour reaches at most
// 14.
Color5554 UnpackColorB(uint32_t color)
{
    if (color & 0x80000000u)
        return {{static_cast<int>((color >> 26) & 31), static_cast<int>((color >> 21) & 31),
                 static_cast<int>((color >> 16) & 31), 15}};
    return {{Widen4To5((color >> 24) & 15), Widen4To5((color >> 20) & 15), Widen4To5((color >> 16) & 15),
             static_cast<int>(((color >> 28) & 7) << 1)}};
}

// Works like UnpackColorB on the low half, but blue is one bit shorter because bit 0 is the mode
// flag. Three-bit blue widens by repeating its upper bits: 5 becomes 20 | 2 = 22, and 7 becomes
// 31.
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

    // Walks the cells between word centres: the four words around a cell
    // are the same for all of its pixels.
    void Decode(int width, int height, int outputWidth, uint8_t* output) const
    {
        const int gridWidth = m_WordsX * m_WordWidth;
        const int gridHeight = m_WordsY * kWordHeight;
        const int halfWidth = m_WordWidth / 2;
        const int wordShift = m_TwoBits ? 3 : 2;
        // Weighted sums carry log2(word width x height) extra bits.
        const int colorShift = wordShift - 1;
        // Both shifts leave a channel just under 8 bits for WidenColor and WidenAlpha to fill. In
        // a 4 x 4 word, red 31 sums to 31 x 16 = 496, shifts to 248 and widens to 255; alpha 15
        // sums to 240, needs no shift and widens to 255.
        const int alphaShift = wordShift - 2;
        for (int cy = 0; cy < m_WordsY; ++cy)
        {
            for (int cx = 0; cx < m_WordsX; ++cx)
            {
                // The last column's right neighbour is column 0, and the last row's lower
                // neighbour is row 0. The mask does this only for power-of-two word counts.
                const int right = (cx + 1) & (m_WordsX - 1);
                const int down = (cy + 1) & (m_WordsY - 1);
                const Word words[4] = {WordAt(cx, cy), WordAt(right, cy), WordAt(cx, down), WordAt(right, down)};
                Color5554 a[4];
                Color5554 b[4];
                for (int n = 0; n < 4; ++n)
                {
                    a[n] = UnpackColorA(words[n].color);
                    b[n] = UnpackColorB(words[n].color);
                }
                for (int fy = 0; fy < kWordHeight; ++fy)
                {
                    // A cell starts at a word's centre, so its pixels lie half a word further on:
                    // cell row 0 covers y 2 to 5, and the last cell row wraps round to y 0 and 1.
                    const int y = (cy * kWordHeight + fy + kWordHeight / 2) & (gridHeight - 1);
                    // The grid has at least 2 x 2 words and can exceed a small image; rows outside
                    // it, and columns in the test on x below, are skipped to stay within the
                    // output.
                    if (y >= height)
                        continue;
                    // Down the cell first: each row is then a line from its
                    // left to its right sums, in steps of `step`.
                    int sum[8];
                    int step[8];
                    for (int ch = 0; ch < 4; ++ch)
                    {
                        const int leftA = a[0].c[ch] * (kWordHeight - fy) + a[2].c[ch] * fy;
                        const int rightA = a[1].c[ch] * (kWordHeight - fy) + a[3].c[ch] * fy;
                        const int leftB = b[0].c[ch] * (kWordHeight - fy) + b[2].c[ch] * fy;
                        const int rightB = b[1].c[ch] * (kWordHeight - fy) + b[3].c[ch] * fy;
                        // Starting at left x word width and adding right - left per pixel gives
                        // left x (width - fx) + right x fx without multiplying for each pixel.
                        sum[ch] = leftA * m_WordWidth;
                        step[ch] = rightA - leftA;
                        sum[4 + ch] = leftB * m_WordWidth;
                        step[4 + ch] = rightB - leftB;
                    }
                    for (int fx = 0; fx < m_WordWidth; ++fx)
                    {
                        const int x = (cx * m_WordWidth + fx + halfWidth) & (gridWidth - 1);
                        if (x < width)
                        {
                            // Past the middle of the cell a pixel belongs to the right or lower
                            // word. The colours come from all four words, but the modulation bits
                            // come from this one alone.
                            const Word& own = words[(fx >= halfWidth ? 1 : 0) + (fy >= kWordHeight / 2 ? 2 : 0)];
                            bool punchThrough = false;
                            const int modulation = ModulationWeight(own, x, y, punchThrough);
                            uint8_t* rgba = output + (static_cast<size_t>(y) * outputWidth + x) * 4;
                            for (int ch = 0; ch < 3; ++ch)
                                rgba[ch] = Blend(WidenColor(sum[ch] >> colorShift),
                                                 WidenColor(sum[4 + ch] >> colorShift), modulation);
                            rgba[3] = punchThrough ? 0
                                                   : Blend(WidenAlpha(sum[3] >> alphaShift),
                                                           WidenAlpha(sum[7] >> alphaShift), modulation);
                        }
                        // Runs for skipped pixels too; otherwise the pixels after a wrap would
                        // take their colours from the wrong place in the cell.
                        for (int i = 0; i < 8; ++i)
                            sum[i] += step[i];
                    }
                }
            }
        }
    }

private:
    // A colour channel scaled to 5 bits under 8, or an alpha to 4 bits
    // under 8, widened to 8 bits by bit replication.
    static int WidenColor(int t) { return t + (t >> 5); }
    static int WidenAlpha(int t) { return t + (t >> 4); }
    // Weight eighths of the way from `from` to `to`.
    static uint8_t Blend(int from, int to, int weight)
    {
        // Weight 0 gives `from` and weight 8 gives `to` exactly; from 0 to 255 at weight 3 gives
        // 765 >> 3 = 95.
        return static_cast<uint8_t>((from * 8 + (to - from) * weight) >> 3);
    }

    Word WordAt(int wx, int wy) const
    {
        const uint8_t* p = m_Source + static_cast<size_t>(PVRTCTwiddleIndex(wx, wy, m_WordsX, m_WordsY)) * 8;
        // Assembles the little-endian value byte by byte, so neither the source's alignment nor
        // the host's byte order matters.
        const auto load32 = [](const uint8_t* b) {
            return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
                   (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
        };
        return Word{load32(p), load32(p + 4)};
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
        // Repeating the high bit turns a raw index of 2 into 3 and of 1 into 0, so these pixels
        // get only weight 0 or 8 while the low bit serves as a flag.
        if (position == 0 || (position == 10 && (word.modulation & 1)))
            index = (index & 2) | (index >> 1);
        return kStandardWeights[index];
    }

    // Takes coordinates one step outside the image: x = -1 masks to the last column. The word
    // found is read by its own mode flag, which may differ from that of the word asking.
    int TwoBitWeightAt(int x, int y) const
    {
        x &= m_WordsX * m_WordWidth - 1;
        y &= m_WordsY * kWordHeight - 1;
        // Only 2-bit words, 8 x 4 pixels, interpolate their neighbours.
        return StoredTwoBitWeight(WordAt(x >> 3, y >> 2), x & 7, y & 3);
    }

    // The weight of pixel (x, y) of the image, whose own word is `word`.
    int ModulationWeight(const Word& word, int x, int y, bool& punchThrough) const
    {
        const int lx = x & (m_WordWidth - 1);
        const int ly = y & (kWordHeight - 1);
        if (!m_TwoBits)
        {
            const int index = static_cast<int>((word.modulation >> (2 * (ly * 4 + lx))) & 3);
            if ((word.color & 1) == 0)
                return kStandardWeights[index];
            // Only a 4-bit word with its mode bit set can raise this flag; 2-bit words leave it
            // false, and their alpha is always blended.
            punchThrough = index == 2;
            return kPunchThroughWeights[index];
        }
        if ((word.color & 1) == 0 || ((lx + ly) & 1) == 0)
            return StoredTwoBitWeight(word, lx, ly);
        // Reached where x + y is odd. The four neighbours then have an even sum, also across word
        // borders since word sides are even, so their weights are stored and no further
        // interpolation follows.
        const int horizontal = TwoBitWeightAt(x - 1, y) + TwoBitWeightAt(x + 1, y);
        const int vertical = TwoBitWeightAt(x, y - 1) + TwoBitWeightAt(x, y + 1);
        // Bit 0 clear averages all four neighbours. When it is set, bit 20 selects the vertical
        // pair, or the horizontal pair if clear. The added half rounds: left 8 and right 3 give
        // (11 + 1) / 2 = 6.
        if ((word.modulation & 1) == 0)
            return (horizontal + vertical + 2) / 4;
        if ((word.modulation >> 20) & 1)
            return (vertical + 1) / 2;
        return (horizontal + 1) / 2;
    }

    // Borrowed from the caller; it must stay valid until Decode returns.
    const uint8_t* m_Source;
    bool m_TwoBits;
    int m_WordWidth;
    int m_WordsX;
    int m_WordsY;
};
}  // namespace

int PVRTCWordsAcross(int width, bool twoBitsPerPixel) { return std::max(width / (twoBitsPerPixel ? 8 : 4), 2); }

int PVRTCWordsDown(int height) { return std::max(height / kWordHeight, 2); }

// Interleaves bits only as far as the shorter side has them. In an 8 x 2 grid, word (5, 1) gets 1
// from y and 2 from x, then x >> 1 = 2 placed at bit 2, which is 8: index 11. In a square grid
// nothing remains to append.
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
    // A width of 24 at 4 bits per pixel would make 6 words and a mask of 5, under which column 2
    // turns into column 0. DecompressTextureToRGBA32 rejects such sizes before it calls this.
    MOXEL_ASSERT(IsPowerOfTwo(static_cast<size_t>(std::max(width, 0))) &&
                 IsPowerOfTwo(static_cast<size_t>(std::max(height, 0))) && outputWidth >= width);
    PVRTCImage(source, width, height, twoBitsPerPixel).Decode(width, height, outputWidth, output);
}
