/*
 * Chooses four decoding factors for a texture's usage mode, with the intensity already multiplied
 * in where the mode uses it, and converts float arrays to half through tables that the caller
 * passes in.
 */
#include "Runtime/Images/TextureDecodeValues.h"

#include "Runtime/Numerics/ColorSpaceConversion.h"

namespace
{
constexpr float kDefaultRangeScale = 0.01f;
constexpr float kDoubleLDRScale = 2.0f;
constexpr float kRGBMScale = 5.0f;
// 5 to the power 2.2.
constexpr float kLinearRGBMScale = 34.493244f;
constexpr float kGammaExponent = 2.2f;
}  // namespace

FloatToHalfTables gFloatToHalfTables{};

Vector4f GetTextureDecodeValues(int usageMode, bool linear, float intensity)
{
    switch (usageMode)
    {
        case kTexUsageNone:
            return Vector4f(linear ? GammaToLinearSpace(intensity) : intensity, kDefaultRangeScale, 0.0f, 0.0f);
        case kTexUsageLightmapDoubleLDR:
        // Doubles the intensity in either colour space; `linear` has no effect here.
        case kTexUsageDoubleLDR:
            return Vector4f(kDoubleLDRScale * intensity, kDefaultRangeScale, 0.0f, 0.0f);
        case kTexUsageLightmapRGBM:
        case kTexUsageRGBMEncoded:
            // Raising 5 x a to the power 2.2 equals 34.49 x a to the power 2.2, so the linear case
            // pairs the larger scale with the exponent, and the gamma case keeps 5 with exponent
            // 1.
            if (linear)
                return Vector4f(kLinearRGBMScale * GammaToLinearSpace(intensity), kGammaExponent, 0.0f, 0.0f);
            return Vector4f(kRGBMScale * intensity, 1.0f, 0.0f, 0.0f);
        // Scale 2 and offset -1 take a stored 0 to 1 onto -1 to 1, so 0.5 becomes 0; intensity is
        // ignored.
        case kTexUsageNormalmapPlain:
            return Vector4f(2.0f, kDefaultRangeScale, -1.0f, 0.0f);
        default:
            return Vector4f(1.0f, kDefaultRangeScale, 0.0f, 0.0f);
    }
}

// The destination must have room for count values; a count of 0 touches neither array.
void FloatToHalfArray(FloatToHalfTables& tables, size_t count, const float* source, uint16_t* destination)
{
    for (size_t i = 0; i < count; ++i)
        destination[i] = FloatToHalfTruncated(tables, source[i]);
}
