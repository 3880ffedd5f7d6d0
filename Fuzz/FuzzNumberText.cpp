// Fuzz target: the scripting API's number format strings and number text.
// An accepted format names a known kind and at most 99 digits and reads the
// same when written back; any value in any accepted format prints as plain
// number text of bounded length that reads back within the rounding the
// format allows (integers in "D" and "G" exactly). The input is the value's
// eight bytes, then the format text; the selector picks the value's type.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Fuzz/FuzzHarness.h"
#include "Managed/Engine/NumberText.h"

namespace
{
// "F99" of the largest double: 309 whole digits, the point, 99 decimals, a sign.
constexpr size_t kLongestText = 410;

bool IsNumberText(const ostrac::Utf8String& text)
{
    if (text == "NaN" || text == "Infinity" || text == "-Infinity")
        return true;
    return !text.empty() && text.size() <= kLongestText &&
           text.find_first_not_of("0123456789-.E+") == ostrac::Utf8String::npos;
}

MoxelEngine::NumberFormat CheckFormat(const ostrac::Utf8String& text)
{
    MoxelEngine::NumberFormat format;
    if (!ParseNumberFormat(text, format))
        return MoxelEngine::NumberFormat();
    FuzzCheck(text.size() <= 3);
    FuzzCheck(format.kind == 'F' || format.kind == 'G' || format.kind == 'D');
    FuzzCheck(format.digits >= -1 && format.digits <= 99);
    ostrac::Utf8String written(1, format.kind);
    if (format.digits >= 0)
        written += std::to_string(format.digits).c_str();
    MoxelEngine::NumberFormat again;
    FuzzCheck(ParseNumberFormat(written, again) && again.kind == format.kind && again.digits == format.digits);
    return format;
}

// The text of a finite value reads back within the two roundings: to the
// type's significant digits, then to the format's digits or decimals.
void CheckFloatingPoint(double value, int significantDigits, const MoxelEngine::NumberFormat& format)
{
    const ostrac::Utf8String text = MoxelEngine::FloatingPointToText(value, significantDigits, format);
    FuzzCheck(IsNumberText(text));
    if (!std::isfinite(value))
    {
        FuzzCheck(text == (std::isnan(value) ? "NaN" : value < 0 ? "-Infinity" : "Infinity"));
        return;
    }
    // Read wider than a double: the largest doubles round up past the largest double.
    const long double read = std::strtold(text.c_str(), nullptr);
    const long double magnitude = std::fabs(static_cast<long double>(value));
    long double allowed = 0.0L;
    if (format.kind == 'F')
    {
        const int decimals = format.digits >= 0 ? format.digits : 2;
        allowed = 0.5 * magnitude * std::pow(10.0L, 1 - significantDigits) + 0.5 * std::pow(10.0L, -decimals);
    }
    else
    {
        const int precision =
            (format.digits > 0 && format.digits < significantDigits) ? format.digits : significantDigits;
        allowed = magnitude * std::pow(10.0L, 1 - precision);
    }
    FuzzCheck(std::fabs(read - value) <= allowed * 1.000001L + 1e-300L);
}

void CheckInteger(int64_t value, const MoxelEngine::NumberFormat& format)
{
    const ostrac::Utf8String text = MoxelEngine::IntegerToText(value, format);
    FuzzCheck(IsNumberText(text));
    if (format.kind != 'F')
        FuzzCheck(std::strtoll(text.c_str(), nullptr, 10) == value);
    else
        CheckFloatingPoint(static_cast<double>(value), 19, format);
}

void CheckUnsignedInteger(uint64_t value, const MoxelEngine::NumberFormat& format)
{
    const ostrac::Utf8String text = MoxelEngine::UnsignedIntegerToText(value, format);
    FuzzCheck(IsNumberText(text) && text[0] != '-');
    if (format.kind != 'F')
        FuzzCheck(std::strtoull(text.c_str(), nullptr, 10) == value);
    else
        CheckFloatingPoint(static_cast<double>(value), 19, format);
}
}  // namespace

void FuzzSetUp() {}

void FuzzOneInput(const FuzzInput& input)
{
    uint8_t valueBytes[8] = {};
    const size_t valueSize = input.size < sizeof(valueBytes) ? input.size : sizeof(valueBytes);
    std::memcpy(valueBytes, input.bytes, valueSize);
    const ostrac::Utf8String formatText(reinterpret_cast<const char*>(input.bytes + valueSize), input.size - valueSize);
    const MoxelEngine::NumberFormat format = CheckFormat(formatText);

    switch (input.selector % 4)
    {
    case 0: {
        float value = 0.0f;
        std::memcpy(&value, valueBytes, sizeof(value));
        CheckFloatingPoint(value, 7, format);
        break;
    }
    case 1: {
        double value = 0.0;
        std::memcpy(&value, valueBytes, sizeof(value));
        CheckFloatingPoint(value, 15, format);
        break;
    }
    case 2: {
        int64_t value = 0;
        std::memcpy(&value, valueBytes, sizeof(value));
        CheckInteger(value, format);
        break;
    }
    default: {
        uint64_t value = 0;
        std::memcpy(&value, valueBytes, sizeof(value));
        CheckUnsignedInteger(value, format);
        break;
    }
    }
}
