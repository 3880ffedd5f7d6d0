// Two numeric services of texture and device code: the values shaders
// decode a texture's HDR content with, and floats to halves in bulk.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Numerics/HalfConversion.h"
#include "Runtime/Numerics/Vector4.h"

// A texture's usage mode (its stored lightmap format): how shaders and the
// upload read its pixels. The swizzled normal map keeps x in alpha and y in
// green; the padded mode keeps the data unscaled inside a larger device
// texture. A stored number outside the set is refused where it is read.
enum TextureUsageMode : int
{
    kTexUsageNone = 0,
    kTexUsageLightmapDoubleLDR = 1,
    kTexUsageLightmapRGBM = 2,
    kTexUsageNormalmapSwizzled = 3,
    kTexUsageNormalmapPlain = 4,
    kTexUsageRGBMEncoded = 5,
    kTexUsageAlwaysPadded = 6,
    kTexUsageDoubleLDR = 7,
    kTexUsageCount = 8,
};

inline bool IsValidTextureUsageMode(int mode) { return static_cast<unsigned>(mode) < kTexUsageCount; }

// By usage mode: plain (k, or k decoded from sRGB in linear space), the two
// double LDR modes (2k), the two RGBM modes (5k, or 5^2.2 times decoded k
// with exponent 2.2 in linear space), the plain normal map (2, 0.01, -1, 0),
// any other 1; the second value is 0.01 unless stated.
Vector4f GetTextureDecodeValues(int usageMode, bool linear, float intensity);

// The tables shared by every caller of FloatToHalfArray.
extern FloatToHalfTables gFloatToHalfTables;

// count floats to halves, the mantissa truncated; builds the tables on
// first use.
void FloatToHalfArray(FloatToHalfTables& tables, size_t count, const float* source, uint16_t* destination);
