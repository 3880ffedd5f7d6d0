#include "Platform/ProceduralKit/ProceduralPvrtcEncoder.h"

#include <algorithm>

#include "Runtime/Images/PVRTCDecompression.h"

namespace ProceduralKit
{
namespace
{
constexpr int kWordEdge = 4;
constexpr int kWeights[4] = {0, 3, 5, 8};

uint32_t Quantize(int value, int bits)
{
    const int top = (1 << bits) - 1;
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
    for (int wy = 0; wy < wordsY; ++wy)
    {
        for (int wx = 0; wx < wordsX; ++wx)
        {
            const uint8_t* pixels[kWordEdge * kWordEdge];
            int low[4] = {255, 255, 255, 255};
            int high[4] = {0, 0, 0, 0};
            for (int i = 0; i < kWordEdge * kWordEdge; ++i)
            {
                const int x = (wx * kWordEdge + i % kWordEdge) % width;
                const int y = (wy * kWordEdge + i / kWordEdge) % height;
                pixels[i] = rgba + (static_cast<size_t>(y) * width + x) * 4;
                for (int c = 0; c < 4; ++c)
                {
                    low[c] = std::min<int>(low[c], pixels[i][c]);
                    high[c] = std::max<int>(high[c], pixels[i][c]);
                }
            }
            int lowSeen[4];
            int highSeen[4];
            const uint32_t color = PackColors(low, high, low[3] == 255, lowSeen, highSeen);
            int axis[4];
            int axisLength = 0;
            for (int c = 0; c < 4; ++c)
            {
                axis[c] = highSeen[c] - lowSeen[c];
                axisLength += axis[c] * axis[c];
            }
            uint32_t modulation = 0;
            for (int i = 0; i < kWordEdge * kWordEdge; ++i)
            {
                int projection = 0;
                for (int c = 0; c < 4; ++c)
                    projection += (pixels[i][c] - lowSeen[c]) * axis[c];
                const int eighths = axisLength == 0 ? 0 : std::clamp(projection * 8 / axisLength, 0, 8);
                int best = 0;
                for (int w = 1; w < 4; ++w)
                    if (std::abs(kWeights[w] - eighths) < std::abs(kWeights[best] - eighths))
                        best = w;
                modulation |= static_cast<uint32_t>(best) << (2 * i);
            }
            uint8_t* word = output + static_cast<size_t>(PVRTCTwiddleIndex(wx, wy, wordsX, wordsY)) * 8;
            Store32(word, modulation);
            Store32(word + 4, color);
        }
    }
}
}  // namespace ProceduralKit
