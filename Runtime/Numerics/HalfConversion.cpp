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
