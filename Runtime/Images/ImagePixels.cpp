/*
 * Converts rows of pixels between formats by way of four floats: Read decodes one pixel into a
 * PixelRGBA and Write encodes it again, so a format needs one case in each switch instead of one
 * for every pairing. Words of 16 bits are put together low byte first, whatever the host's byte
 * order, while 32-bit floats are copied as the host stores them. Both switches treat a format they
 * do not list as four floats, so callers have to ask IsConvertiblePixelFormat before they convert.
 */
#include "Runtime/Images/ImagePixels.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "Runtime/Images/ImageSize.h"
#include "Runtime/Images/TextureFormat.h"

namespace
{
// The defaults stand in for channels a format lacks: Read sets only what is stored, and a
// three-value list leaves alpha at 1.
struct PixelRGBA
{
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;
};

// Splits the half into 1 sign, 5 exponent and 10 mantissa bits. 0x3C00 has exponent 15 and
// mantissa 0, which gives 1024 * 2^-10 = 1.
float HalfToFloat(uint16_t half)
{
    const uint32_t sign = static_cast<uint32_t>(half >> 15) << 31;
    const int exponent = (half >> 10) & 0x1F;
    const uint32_t mantissa = half & 0x3FFu;
    float value;
    // Exponent 0 holds zero and the subnormals, which count in steps of 2^-24 and have no implied
    // leading bit; normal values get theirs from the 0x400 below.
    if (exponent == 0)
        value = std::ldexp(static_cast<float>(mantissa), -24);
    else if (exponent == 31)
        value = mantissa == 0 ? INFINITY : NAN;
    else
        value = std::ldexp(static_cast<float>(mantissa | 0x400u), exponent - 25);
    // Negating instead of multiplying by a sign keeps negative zero: 0x8000 gives -0.
    return sign != 0 ? -value : value;
}

// Rounds to the nearest half, ties away from zero as lround does. The ranges are tested in order,
// so the last part sees only finite values in the normal range.
uint16_t FloatToHalf(float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    const uint16_t sign = static_cast<uint16_t>((bits >> 16) & 0x8000u);
    const float magnitude = std::fabs(value);
    // Has to come first, since a NaN fails both comparisons below and would reach frexp. The
    // payload is dropped, the sign kept.
    if (std::isnan(value))
        return static_cast<uint16_t>(sign | 0x7E00u);
    // The largest finite half is 65504 and the next step would be 65536; from the midpoint 65520
    // on, values round to infinity.
    if (magnitude >= 65520.0f)
        return static_cast<uint16_t>(sign | 0x7C00u);
    // Subnormals are a count of 2^-24 steps. A value that rounds up to 1024 steps gives the bits
    // 0x0400, which is the smallest normal half, so no carry needs handling here.
    if (magnitude < std::ldexp(1.0f, -14))
        return static_cast<uint16_t>(sign | static_cast<uint16_t>(std::lround(magnitude * std::ldexp(1.0f, 24))));
    int exponent = 0;
    // Scaling the fraction by 2048 gives 1024 to 2048, and taking 1024 off removes the implied
    // bit. For 1.5 the fraction is 0.75 and the exponent 1: mantissa 512, biased exponent 15, bits
    // 0x3E00.
    const float fraction = std::frexp(magnitude, &exponent);  // magnitude = fraction * 2^exponent, fraction in [0.5, 1)
    uint32_t mantissa = static_cast<uint32_t>(std::lround(fraction * 2048.0f)) - 1024u;
    int biased = exponent + 14;
    // Rounding reached the next power of two, as 1.9999 does, which becomes 2.0 (0x4000). The
    // 65520 test above keeps this carry from reaching exponent 31.
    if (mantissa == 1024u)
    {
        mantissa = 0;
        ++biased;
    }
    return static_cast<uint16_t>(sign | (biased << 10) | mantissa);
}

float Unorm(uint32_t value, uint32_t max) { return static_cast<float>(value) / static_cast<float>(max); }
// Rounds to the nearest step, so 0.5 of 255 becomes 128. Values out of range, infinities included,
// are clamped; NaN is replaced first because clamp would pass it through to lround.
uint32_t ToUnorm(float value, uint32_t max)
{
    const float clamped = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
    return static_cast<uint32_t>(std::lround(clamped * static_cast<float>(max)));
}

uint16_t LoadWord(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
void StoreWord(uint8_t* p, uint32_t word)
{
    p[0] = static_cast<uint8_t>(word);
    p[1] = static_cast<uint8_t>(word >> 8);
}
// memcpy lets the pixel start at any address, aligned for a float or not.
float LoadFloat(const uint8_t* p)
{
    float value = 0.0f;
    std::memcpy(&value, p, sizeof(value));
    return value;
}
void StoreFloat(uint8_t* p, float value) { std::memcpy(p, &value, sizeof(value)); }
float LoadHalf(const uint8_t* p) { return HalfToFloat(LoadWord(p)); }
void StoreHalf(uint8_t* p, float value) { StoreWord(p, FloatToHalf(value)); }

PixelRGBA Read(int format, const uint8_t* p)
{
    PixelRGBA c;
    switch (format)
    {
        // Alpha-only pixels read as white, so a conversion to a colour format gives white with
        // that alpha.
        case kTexFormatAlpha8: c.r = c.g = c.b = 1.0f; c.a = Unorm(p[0], 255); break;
        case kTexFormatARGB4444:
        {
            const uint16_t w = LoadWord(p);
            c = {Unorm((w >> 8) & 15, 15), Unorm((w >> 4) & 15, 15), Unorm(w & 15, 15), Unorm(w >> 12, 15)};
            break;
        }
        case kTexFormatRGBA4444:
        {
            const uint16_t w = LoadWord(p);
            c = {Unorm(w >> 12, 15), Unorm((w >> 8) & 15, 15), Unorm((w >> 4) & 15, 15), Unorm(w & 15, 15)};
            break;
        }
        case kTexFormatRGB565:
        {
            const uint16_t w = LoadWord(p);
            c = {Unorm(w >> 11, 31), Unorm((w >> 5) & 63, 63), Unorm(w & 31, 31), 1.0f};
            break;
        }
        case kTexFormatR16: c.r = Unorm(LoadWord(p), 65535); break;
        case kTexFormatRGB24: case kTexFormatRGB24Unnamed: c = {Unorm(p[0], 255), Unorm(p[1], 255), Unorm(p[2], 255)}; break;
        case kTexFormatRGBA32: c = {Unorm(p[0], 255), Unorm(p[1], 255), Unorm(p[2], 255), Unorm(p[3], 255)}; break;
        case kTexFormatARGB32: c = {Unorm(p[1], 255), Unorm(p[2], 255), Unorm(p[3], 255), Unorm(p[0], 255)}; break;
        case kTexFormatBGRA32: c = {Unorm(p[2], 255), Unorm(p[1], 255), Unorm(p[0], 255), Unorm(p[3], 255)}; break;
        case kTexFormatRHalf: c.r = LoadHalf(p); break;
        case kTexFormatRGHalf: c.r = LoadHalf(p); c.g = LoadHalf(p + 2); break;
        case kTexFormatRGBAHalf: c = {LoadHalf(p), LoadHalf(p + 2), LoadHalf(p + 4), LoadHalf(p + 6)}; break;
        case kTexFormatRFloat: c.r = LoadFloat(p); break;
        case kTexFormatRGFloat: c.r = LoadFloat(p); c.g = LoadFloat(p + 4); break;
        // Reads 16 bytes, in the order R G B A.
        default: c = {LoadFloat(p), LoadFloat(p + 4), LoadFloat(p + 8), LoadFloat(p + 12)}; break;
    }
    return c;
}

// Channels the format lacks are dropped. Integer formats clamp to 0 to 1 through ToUnorm; half and
// float formats keep values outside that range.
void Write(int format, const PixelRGBA& c, uint8_t* p)
{
    switch (format)
    {
        case kTexFormatAlpha8: p[0] = static_cast<uint8_t>(ToUnorm(c.a, 255)); break;
        case kTexFormatARGB4444:
            StoreWord(p, (ToUnorm(c.a, 15) << 12) | (ToUnorm(c.r, 15) << 8) | (ToUnorm(c.g, 15) << 4) | ToUnorm(c.b, 15));
            break;
        case kTexFormatRGBA4444:
            StoreWord(p, (ToUnorm(c.r, 15) << 12) | (ToUnorm(c.g, 15) << 8) | (ToUnorm(c.b, 15) << 4) | ToUnorm(c.a, 15));
            break;
        // Red 1, green 0.5 and blue 0 become 31, 32 and 0, which pack to 0xFC00.
        case kTexFormatRGB565: StoreWord(p, (ToUnorm(c.r, 31) << 11) | (ToUnorm(c.g, 63) << 5) | ToUnorm(c.b, 31)); break;
        case kTexFormatR16: StoreWord(p, ToUnorm(c.r, 65535)); break;
        case kTexFormatRGB24: case kTexFormatRGB24Unnamed:
            p[0] = static_cast<uint8_t>(ToUnorm(c.r, 255));
            p[1] = static_cast<uint8_t>(ToUnorm(c.g, 255));
            p[2] = static_cast<uint8_t>(ToUnorm(c.b, 255));
            break;
        case kTexFormatRGBA32: case kTexFormatARGB32: case kTexFormatBGRA32:
        {
            const uint8_t r = static_cast<uint8_t>(ToUnorm(c.r, 255));
            const uint8_t g = static_cast<uint8_t>(ToUnorm(c.g, 255));
            const uint8_t b = static_cast<uint8_t>(ToUnorm(c.b, 255));
            const uint8_t a = static_cast<uint8_t>(ToUnorm(c.a, 255));
            // The three 4-byte formats differ only in byte order, so all orders are laid out and
            // the matching one is copied.
            const uint8_t rgba[4] = {r, g, b, a};
            const uint8_t argb[4] = {a, r, g, b};
            const uint8_t bgra[4] = {b, g, r, a};
            std::memcpy(p, format == kTexFormatRGBA32 ? rgba : format == kTexFormatARGB32 ? argb : bgra, 4);
            break;
        }
        case kTexFormatRHalf: StoreHalf(p, c.r); break;
        case kTexFormatRGHalf: StoreHalf(p, c.r); StoreHalf(p + 2, c.g); break;
        case kTexFormatRGBAHalf:
            StoreHalf(p, c.r);
            StoreHalf(p + 2, c.g);
            StoreHalf(p + 4, c.b);
            StoreHalf(p + 6, c.a);
            break;
        case kTexFormatRFloat: StoreFloat(p, c.r); break;
        case kTexFormatRGFloat: StoreFloat(p, c.r); StoreFloat(p + 4, c.g); break;
        default:
            StoreFloat(p, c.r);
            StoreFloat(p + 4, c.g);
            StoreFloat(p + 8, c.b);
            StoreFloat(p + 12, c.a);
            break;
    }
}
}  // namespace

// YUY2 is excluded by name because its pixels share colour samples in pairs and cannot be read one
// at a time.
bool IsConvertiblePixelFormat(int format) { return format != kTexFormatYUY2 && GetBytesPerPixel(format) != 0; }

// Each pixel is read completely before it is written, so converting in place works when the
// destination's pixels are no larger than the source's. A count of 0 or less does nothing.
void ConvertPixelRow(int sourceFormat, const void* source, int destinationFormat, void* destination, int count)
{
    const auto* in = static_cast<const uint8_t*>(source);
    auto* out = static_cast<uint8_t*>(destination);
    const int inBytes = GetBytesPerPixel(sourceFormat);
    const int outBytes = GetBytesPerPixel(destinationFormat);
    for (int i = 0; i < count; ++i)
        Write(destinationFormat, Read(sourceFormat, in + static_cast<size_t>(i) * inBytes),
              out + static_cast<size_t>(i) * outBytes);
}
