// Half floats (IEEE 754 binary16) to and from floats, in one home:
// - the truncating converter over FloatToHalfTables, which drops the
//   mantissa bits below half precision;
// - the rounding, table-driven pair HalfToFloat / FloatToHalf over the
//   process-wide tables that InitHalfTables builds at start-up. FloatToHalf
//   rounds on the highest dropped bit (ties away from zero) and gives +0 for
//   zero and for results below the smallest half.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>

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
uint16_t FloatToHalfTruncated(FloatToHalfTables& tables, float value);

// Entry h: the float bits of half h, exact.
extern uint32_t gHalfToFloat[65536];
// By the top 9 bits of a float (sign, biased exponent): the half's sign and
// exponent bits for results that are normal halves, 0 for the rest.
extern uint16_t gHalfExponentTable[512];

// Builds both tables once; safe to call from several threads, and again.
void InitHalfTables();

// Any float: zero, subnormal, overflowing, infinite and not-a-number results
// included. An overflow raises the floating-point overflow flag.
uint16_t FloatToHalfSlow(uint32_t bits);

// Rows of values, with the results of the one-value conversions.
void HalfToFloatRow(const uint16_t* halves, float* floats, size_t count);
void FloatToHalfRow(const float* floats, uint16_t* halves, size_t count);

inline float HalfToFloat(uint16_t half)
{
    float value;
    std::memcpy(&value, &gHalfToFloat[half], sizeof(value));
    return value;
}

inline uint16_t FloatToHalf(float value)
{
    if (value == 0.0f)
        return 0;
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    const uint16_t base = gHalfExponentTable[bits >> 23];
    if (base != 0)
        return static_cast<uint16_t>(base + (((bits & 0x7FFFFFu) + 0x1000u) >> 13));
    return FloatToHalfSlow(bits);
}

// The same conversion as HalfToFloat, computed: for code that may run before
// InitHalfTables.
float ConvertHalfToFloat(uint16_t half);
