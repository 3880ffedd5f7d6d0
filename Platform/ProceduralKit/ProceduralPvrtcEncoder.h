// A simple 4-bit PVRTC encoder: each word takes the extremes of its 4 x 4
// pixels as its two colours (opaque 555 colours, or translucent ones when
// a pixel is not opaque) and each pixel the modulation weight that comes
// nearest to it between the colours the decoder blends at that pixel.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ProceduralKit
{
// Width and height are powers of two; `output` holds the word grid
// (CalculateImageSize of PVRTC_RGBA4). Pixels past a side smaller than a
// word repeat.
void EncodePVRTC4(const uint8_t* rgba, int width, int height, uint8_t* output);
}  // namespace ProceduralKit
