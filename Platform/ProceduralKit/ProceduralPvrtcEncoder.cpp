/*
 * Compresses RGBA pixels to PVRTC words of 8 bytes, each covering 4 by 4 pixels, in three passes:
 * a low and a high colour for each word, a 2-bit weight for each pixel, then the words stored in
 * twiddled order. The second pass needs the colours of the whole image, because each pixel blends
 * those of four words. It compares against the reduced colours that PackColors hands back, so the
 * weights make up for some of the rounding. The image wraps at its edges in both passes.
 */
#include "Platform/ProceduralKit/ProceduralPvrtcEncoder.h"

#include <algorithm>
#include <array>
#include <vector>

#include "Runtime/Images/PVRTCDecompression.h"

namespace ProceduralKit
{
namespace
{
constexpr int kWordEdge = 4;
// Eighths of the way from the low to the high colour, indexed by the 2-bit weight.
constexpr int kWeights[4] = {0, 3, 5, 8};

uint32_t Quantize(int value, int bits)
{
    const int top = (1 << bits) - 1;
    // Adding 127 rounds to the nearest step: 200 in 5 bits is (6200 + 127) / 255 = 24, which
    // Expand turns back into 197.
    return static_cast<uint32_t>((value * top + 127) / 255);
}

int Expand(uint32_t value, int bits)
{
    const int top = (1 << bits) - 1;
    return static_cast<int>(value) * 255 / top;
}

void Store32(uint8_t* out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<uint8_t>(value >> (8 * i));
}

// Packs the low and high colours and gives back what the decoder will see
// of them, in 8 bits per channel.
uint32_t PackColors(const int low[4], const int high[4], bool opaque, int lowSeen[4], int highSeen[4])
{
    uint32_t a = 0;
    uint32_t b = 0;
    if (opaque)
    {
        // The top bit marks an opaque colour. Low blue gets only 4 bits because bit 0 of the word
        // is PVRTC's modulation mode, and it must stay 0 for the weights in kWeights to apply.
        const uint32_t lr = Quantize(low[0], 5), lg = Quantize(low[1], 5), lb = Quantize(low[2], 4);
        const uint32_t hr = Quantize(high[0], 5), hg = Quantize(high[1], 5), hb = Quantize(high[2], 5);
        a = 0x8000u | (lr << 10) | (lg << 5) | (lb << 1);
        b = 0x8000u | (hr << 10) | (hg << 5) | hb;
        const int ls[4] = {Expand(lr, 5), Expand(lg, 5), Expand(lb, 4), 255};
        const int hs[4] = {Expand(hr, 5), Expand(hg, 5), Expand(hb, 5), 255};
        std::copy(ls, ls + 4, lowSeen);
        std::copy(hs, hs + 4, highSeen);
    }
    else
    {
        // With the top bit clear, 3 bits go to alpha and the colour channels shrink to 4, with low
        // blue at 3 to keep bit 0 free again.
        const uint32_t la = Quantize(low[3], 3), lr = Quantize(low[0], 4), lg = Quantize(low[1], 4),
                       lb = Quantize(low[2], 3);
        const uint32_t ha = Quantize(high[3], 3), hr = Quantize(high[0], 4), hg = Quantize(high[1], 4),
                       hb = Quantize(high[2], 4);
        a = (la << 12) | (lr << 8) | (lg << 4) | (lb << 1);
        b = (ha << 12) | (hr << 8) | (hg << 4) | hb;
        const int ls[4] = {Expand(lr, 4), Expand(lg, 4), Expand(lb, 3), Expand(la, 3)};
        const int hs[4] = {Expand(hr, 4), Expand(hg, 4), Expand(hb, 4), Expand(ha, 3)};
        std::copy(ls, ls + 4, lowSeen);
        std::copy(hs, hs + 4, highSeen);
    }
    return (b << 16) | a;
}
}  // namespace

void EncodePVRTC4(const uint8_t* rgba, int width, int height, uint8_t* output)
{
    const int wordsX = PVRTCWordsAcross(width, false);
    const int wordsY = PVRTCWordsDown(height);
    const int gridWidth = wordsX * kWordEdge;
    const int gridHeight = wordsY * kWordEdge;
    const auto pixel = [&](int x, int y) {
        // The remainders repeat the image where the word grid is larger than it.
        return rgba + (static_cast<size_t>(y % height) * width + x % width) * 4;
    };
    // First the colours of every word: the extremes of its pixels.
    std::vector<uint32_t> colors(static_cast<size_t>(wordsX) * wordsY);
    // Entries 0 to 3 are the low colour and 4 to 7 the high one, as the decoder sees them.
    std::vector<std::array<int, 8>> seen(colors.size());
    for (int wy = 0; wy < wordsY; ++wy)
        for (int wx = 0; wx < wordsX; ++wx)
        {
            int low[4] = {255, 255, 255, 255};
            int high[4] = {0, 0, 0, 0};
            for (int i = 0; i < kWordEdge * kWordEdge; ++i)
            {
                const uint8_t* p = pixel(wx * kWordEdge + i % kWordEdge, wy * kWordEdge + i / kWordEdge);
                for (int c = 0; c < 4; ++c)
                {
                    low[c] = std::min<int>(low[c], p[c]);
                    high[c] = std::max<int>(high[c], p[c]);
                }
            }
            const size_t word = static_cast<size_t>(wy) * wordsX + wx;
            // A single pixel with alpha below 255 moves the whole word to the format with alpha.
            colors[word] = PackColors(low, high, low[3] == 255, seen[word].data(), seen[word].data() + 4);
        }
    // Then each pixel's weight against the colours the decoder blends
    // between the four word centres around it.
    std::vector<uint32_t> modulation(colors.size(), 0);
    for (int y = 0; y < gridHeight; ++y)
        for (int x = 0; x < gridWidth; ++x)
        {
            // Colours sit at word centres, so positions shift back by half a word. In a grid 16
            // wide, x = 0 gives sx = 14, word 3 and fx = 2: halfway between the last word and the
            // first.
            const int sx = (x - kWordEdge / 2 + gridWidth) % gridWidth;
            const int sy = (y - kWordEdge / 2 + gridHeight) % gridHeight;
            const int cx = sx / kWordEdge, fx = sx % kWordEdge;
            const int cy = sy / kWordEdge, fy = sy % kWordEdge;
            const size_t corners[4] = {static_cast<size_t>(cy) * wordsX + cx,
                                       static_cast<size_t>(cy) * wordsX + (cx + 1) % wordsX,
                                       static_cast<size_t>((cy + 1) % wordsY) * wordsX + cx,
                                       static_cast<size_t>((cy + 1) % wordsY) * wordsX + (cx + 1) % wordsX};
            // The four weights add up to 16, the divisor below; fx = 1 and fy = 2 give 6, 2, 6 and
            // 2.
            const int weights[4] = {(kWordEdge - fx) * (kWordEdge - fy), fx * (kWordEdge - fy), (kWordEdge - fx) * fy,
                                    fx * fy};
            int ends[8] = {};
            for (int e = 0; e < 8; ++e)
            {
                for (int k = 0; k < 4; ++k)
                    ends[e] += seen[corners[k]][e] * weights[k];
                ends[e] /= kWordEdge * kWordEdge;
            }
            const uint8_t* p = pixel(x, y);
            int best = 0;
            int bestError = -1;
            for (int w = 0; w < 4; ++w)
            {
                int error = 0;
                for (int c = 0; c < 4; ++c)
                {
                    // With ends 40 and 200 the four candidates are 40, 100, 140 and 200.
                    const int value = ends[c] + (ends[4 + c] - ends[c]) * kWeights[w] / 8;
                    error += (value - p[c]) * (value - p[c]);
                }
                // The strict comparison keeps the lowest weight on a tie, so equal ends give
                // weight 0.
                if (bestError < 0 || error < bestError)
                {
                    best = w;
                    bestError = error;
                }
            }
            const size_t word = static_cast<size_t>(y / kWordEdge) * wordsX + x / kWordEdge;
            // Two bits a pixel, row by row: pixel (5, 2) is column 1 of row 2 in its word and
            // lands at bit 18.
            modulation[word] |= static_cast<uint32_t>(best) << (2 * ((y % kWordEdge) * kWordEdge + x % kWordEdge));
        }
    for (int wy = 0; wy < wordsY; ++wy)
        for (int wx = 0; wx < wordsX; ++wx)
        {
            const size_t index = static_cast<size_t>(wy) * wordsX + wx;
            // The output buffer needs 8 bytes for every word; the weights go first, then the
            // colours.
            uint8_t* word = output + static_cast<size_t>(PVRTCTwiddleIndex(wx, wy, wordsX, wordsY)) * 8;
            Store32(word, modulation[index]);
            Store32(word + 4, colors[index]);
        }
}
}  // namespace ProceduralKit
