// Float-to-half tables and the conversion that uses them.
#include "Runtime/Numerics/HalfConversion.h"

#include <cstring>

void BuildFloatToHalfTables(FloatToHalfTables& tables)
{
    for (int biased = 0; biased < 256; ++biased)
    {
        const int e = biased - 127;
        uint16_t base;
        uint8_t shift;
        if (e < -24)
        {
            base = 0;
            shift = 24;
        }
        else if (e < -14)
        {
            // Half denormals: the implicit leading 1 lands inside the mantissa.
            base = static_cast<uint16_t>(0x400 >> (-e - 14));
            shift = static_cast<uint8_t>(-e - 1);
        }
        else if (e <= 15)
        {
            base = static_cast<uint16_t>((e + 15) << 10);
            shift = 13;
        }
        else
        {
            base = 0x7C00;
            // Overflow drops the mantissa; infinity and NaN keep its top bits.
            shift = (e < 128) ? 24 : 13;
        }
        tables.base[biased] = base;
        tables.shift[biased] = shift;
    }
    tables.initialised.store(1, std::memory_order_release);
}

uint16_t FloatToHalf(FloatToHalfTables& tables, float value)
{
    if (tables.initialised.load(std::memory_order_acquire) == 0)
        BuildFloatToHalfTables(tables);

    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    const uint32_t exponent = (bits >> 23) & 0xFF;
    const uint32_t mantissa = bits & 0x7FFFFF;
    uint16_t half = static_cast<uint16_t>(tables.base[exponent] | ((bits >> 16) & 0x8000) |
                                          (mantissa >> tables.shift[exponent]));
    // A NaN whose payload lies only in the dropped bits would read as an
    // infinity; it stays a NaN.
    if (exponent == 0xFF && mantissa != 0 && (half & 0x3FF) == 0)
        half |= 0x200;
    return half;
}

float ConvertHalfToFloat(uint16_t half)
{
    const uint32_t sign = static_cast<uint32_t>(half & 0x8000u) << 16;
    uint32_t exponent = (half >> 10) & 0x1Fu;
    uint32_t mantissa = half & 0x3FFu;
    uint32_t bits;
    if (exponent == 0x1F)
        bits = sign | 0x7F800000u | (mantissa << 13);
    else if (exponent != 0)
        bits = sign | ((exponent + 112u) << 23) | (mantissa << 13);
    else if (mantissa == 0)
        bits = sign;
    else
    {
        // A subnormal half: shift the leading 1 up into the implicit bit.
        exponent = 113;
        while ((mantissa & 0x400u) == 0)
        {
            mantissa <<= 1;
            --exponent;
        }
        bits = sign | (exponent << 23) | ((mantissa & 0x3FFu) << 13);
    }
    float value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}
