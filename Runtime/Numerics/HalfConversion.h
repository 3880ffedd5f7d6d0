// Table-driven float-to-half conversion (truncating), with tables indexed by
// the float's biased exponent, and the exact half-to-float conversion.
#pragma once

#include <atomic>
#include <cstdint>

struct FloatToHalfTables
{
    uint16_t base[256];
    uint8_t shift[256];
    // Set last, with release order, so a reader that sees 1 sees full tables.
    std::atomic<uint8_t> initialised;
};

void BuildFloatToHalfTables(FloatToHalfTables& tables);

// Builds the tables on first use. Tables shared between threads should be
// built before they are shared. Mantissa bits below half precision are
// dropped; values beyond the half range become infinities.
uint16_t FloatToHalf(FloatToHalfTables& tables, float value);

// Exact for every half: zeros keep their sign, subnormals become normal
// singles, infinities and NaNs stay infinities and NaNs (payload kept).
float ConvertHalfToFloat(uint16_t half);
