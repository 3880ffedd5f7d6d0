// Two numeric services of texture and device code: the values shaders
// decode a texture's HDR content with, and floats to halves in bulk.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Numerics/HalfConversion.h"
#include "Runtime/Numerics/Vector4.h"

// By lightmap format: 0 plain (k, or k decoded from sRGB in linear space),
// 1 and 7 double LDR (2k), 2 and 5 RGBM (5k, or 5^2.2 times decoded k with
// exponent 2.2 in linear space), 4 (2, 0.01, -1, 0), any other 1; the
// second value is 0.01 unless stated.
Vector4f GetTextureDecodeValues(int lightmapFormat, bool linear, float intensity);

// The tables shared by every caller of FloatToHalfArray.
extern FloatToHalfTables gFloatToHalfTables;

// count floats to halves, the mantissa truncated; builds the tables on
// first use.
void FloatToHalfArray(FloatToHalfTables& tables, size_t count, const float* source, uint16_t* destination);
