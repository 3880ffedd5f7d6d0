// Numbers as the class library's invariant culture prints them: integers in
// decimal, floating-point values first reduced to their type's significant
// digits (7 for a float, 15 for a double) and then formatted "F" (fixed,
// rounded half away from zero on those digits) or "G" (the shorter of fixed
// and exponent notation).
#pragma once

#include <cstdint>

#include "Platform/ScriptRuntime/RuntimeContainers.h"

namespace MoxelEngine
{
// A numeric format string: a letter and an optional digit count.
struct NumberFormat
{
    char kind = 'G';
    int digits = -1;  // -1: the kind's default
};

// False for anything but "", "F[n]", "G[n]", "D[n]" (either case) with n up to 99.
bool ParseNumberFormat(const ostrac::Utf8String& text, NumberFormat& format);

// significantDigits is 7 for a float, 15 for a double.
ostrac::Utf8String FloatingPointToText(double value, int significantDigits, const NumberFormat& format);
ostrac::Utf8String IntegerToText(int64_t value, const NumberFormat& format);
ostrac::Utf8String UnsignedIntegerToText(uint64_t value, const NumberFormat& format);
}  // namespace MoxelEngine
