// Invariant-culture number text for the composite formatting.
#include "Managed/Engine/NumberText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace MoxelEngine
{
namespace
{
// Turns numbers into text in two stages. SignificantDigits reduces a floating-point magnitude to a
// digit string plus a decimal exponent, RoundDigits cuts that to what the format asks for, and
// Fixed or General lays it out. Integers print their exact decimal digits, except under "F", which
// sends them through the floating-point path. Signs are kept out of the digits and put in front at
// the end. ParseNumberFormat fills the NumberFormat that both paths read.
constexpr int kDefaultFixedDecimals = 2;

// value = 0.d0d1d2... × 10^(exponent + 1), the digits without sign.
struct Digits
{
    // For 1234.5 at 7 significant digits this holds "1234500" with exponent 3; trailing zeros stay
    // until General trims them.
    ostrac::Utf8String digits;
    int exponent = 0;  // of the first digit
};

// The value rounded to `count` significant digits, as the class library
// keeps floats before any format applies.
Digits SignificantDigits(double magnitude, int count)
{
    char buffer[64];
    std::snprintf(buffer, sizeof(buffer), "%.*e", count - 1, magnitude);
    Digits result;
    const char* c = buffer;
    // Skips the decimal point and stops at the 'e'. NaN and infinity print without an 'e', so
    // callers must sort them out first.
    for (; *c != 'e'; ++c)
        if (*c >= '0' && *c <= '9')
            result.digits.push_back(*c);
    result.exponent = std::atoi(c + 1);
    return result;
}

// Rounds half away from zero so that `kept` digits remain (kept may be 0 or
// negative: the number rounds to zero or to one unit at that place).
void RoundDigits(Digits& value, int kept)
{
    if (kept >= static_cast<int>(value.digits.size()))
        return;
    if (kept < 0)
    {
        // The first digit lies at least two places below the last kept one, so the value can't
        // reach half a unit: 0.0001 at two decimals gives kept = -1 and becomes zero.
        value.digits.assign(1, '0');
        return;
    }
    // Read before the resize drops it. The first dropped digit alone decides the rounding.
    const bool up = value.digits[kept] >= '5';
    value.digits.resize(kept);
    if (!up)
    {
        if (value.digits.empty())
            value.digits = "0";
        return;
    }
    // Carries through trailing nines: "9996" with kept = 3 is cut to "999" and turns into "000"
    // here.
    int i = kept - 1;
    for (; i >= 0 && value.digits[i] == '9'; --i)
        value.digits[i] = '0';
    if (i >= 0)
        ++value.digits[i];
    else
    {
        // The carry ran off the front, so a new leading digit moves the exponent up: 9.996 becomes
        // "1000" with exponent 1, printed as 10.00. With kept = 0 the string is empty and becomes
        // "1", so 0.006 gives 0.01.
        value.digits.insert(value.digits.begin(), '1');
        ++value.exponent;
    }
}

// Tested on the digits after rounding, so -0.001 under "F2" counts as zero and prints as 0.00.
bool AllZero(const ostrac::Utf8String& digits) { return digits.find_first_not_of('0') == ostrac::Utf8String::npos; }

// Digit i of the number at the place 10^(exponent - i); '0' outside the stored digits.
char DigitAt(const Digits& value, int place)
{
    const int index = value.exponent - place;
    return (index >= 0 && index < static_cast<int>(value.digits.size())) ? value.digits[index] : '0';
}

ostrac::Utf8String Fixed(const Digits& value, int decimals)
{
    ostrac::Utf8String text;
    // Starts at the units place or higher, so a value below one still gets its leading "0".
    for (int place = value.exponent > 0 ? value.exponent : 0; place >= 0; --place)
        text.push_back(DigitAt(value, place));
    if (decimals > 0)
    {
        text.push_back('.');
        for (int place = -1; place >= -decimals; --place)
            text.push_back(DigitAt(value, place));
    }
    return text;
}

ostrac::Utf8String General(Digits value, int precision)
{
    while (value.digits.size() > 1 && value.digits.back() == '0')
        value.digits.pop_back();
    const int count = static_cast<int>(value.digits.size());
    // Fixed notation serves exponents from -4 to precision - 1. At 7 digits 12345678 has exponent
    // 7 and prints as 1.234568E+07.
    if (value.exponent > -5 && value.exponent < precision)
    {
        // The decimals left after trimming: "15" with exponent 0 needs one (1.5), while with
        // exponent 3 the result is -2, clamped to 0, and Fixed fills in the zeros of 1500.
        const int decimals = count - 1 - value.exponent;
        return Fixed(value, decimals > 0 ? decimals : 0);
    }
    ostrac::Utf8String text(1, value.digits[0]);
    if (count > 1)
    {
        text.push_back('.');
        text += value.digits.substr(1);
    }
    char exponent[16];
    std::snprintf(exponent, sizeof(exponent), "E%c%02d", value.exponent < 0 ? '-' : '+', std::abs(value.exponent));
    return text + exponent;
}
}  // namespace

bool ParseNumberFormat(const ostrac::Utf8String& text, NumberFormat& format)
{
    // Reset first, so empty text means the defaults. The digit count is stored only once the whole
    // text has passed.
    format = NumberFormat();
    if (text.empty())
        return true;
    // Clears the ASCII case bit, so 'f' is read as 'F'.
    const char kind = static_cast<char>(text[0] & ~0x20);
    if (kind != 'F' && kind != 'G' && kind != 'D')
        return false;
    format.kind = kind;
    if (text.size() == 1)
        return true;
    if (text.size() > 3)
        return false;
    int digits = 0;
    for (size_t i = 1; i < text.size(); ++i)
    {
        if (text[i] < '0' || text[i] > '9')
            return false;
        digits = digits * 10 + (text[i] - '0');
    }
    format.digits = digits;
    return true;
}

ostrac::Utf8String FloatingPointToText(double value, int significantDigits, const NumberFormat& format)
{
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value < 0 ? "-Infinity" : "Infinity";

    Digits digits = SignificantDigits(std::fabs(value), significantDigits);
    ostrac::Utf8String text;
    if (format.kind == 'G' || format.kind == 'D')
    {
        // A missing, zero or too large count falls back to the type's significant digits. "D" is
        // treated as "G" here.
        const int precision = (format.digits > 0 && format.digits < significantDigits) ? format.digits : significantDigits;
        RoundDigits(digits, precision);
        text = General(digits, precision);
    }
    else
    {
        const int decimals = format.digits >= 0 ? format.digits : kDefaultFixedDecimals;
        // Digits before the point plus decimals. The double 2.675 is first reduced to 15 digits,
        // "2675" and zeros, so "F2" keeps 3 and rounds up to 2.68, although the stored binary
        // value is slightly below the half.
        RoundDigits(digits, digits.exponent + 1 + decimals);
        text = Fixed(digits, decimals);
    }
    // A value that prints as zero prints without its sign.
    if (std::signbit(value) && !AllZero(digits.digits))
        text.insert(text.begin(), '-');
    return text;
}

namespace
{
// The magnitude's digits, zero-padded for "D", behind a sign when negative.
ostrac::Utf8String IntegerText(uint64_t magnitude, bool negative, const NumberFormat& format)
{
    if (format.kind == 'F')
    {
        const double value = static_cast<double>(magnitude);
        return FloatingPointToText(negative ? -value : value, 19, format);
    }
    char buffer[24];
    std::snprintf(buffer, sizeof(buffer), "%llu", static_cast<unsigned long long>(magnitude));
    ostrac::Utf8String text = buffer;
    // Padding comes before the sign, so the count covers digits only: -42 under "D5" gives -00042.
    if (format.kind == 'D' && format.digits > static_cast<int>(text.size()))
        text.insert(0, format.digits - text.size(), '0');
    if (negative)
        text.insert(text.begin(), '-');
    return text;
}
}  // namespace

ostrac::Utf8String IntegerToText(int64_t value, const NumberFormat& format)
{
    // Negated as unsigned, because negating the smallest int64_t as a signed value would overflow.
    // It yields the magnitude 9223372036854775808.
    return IntegerText(value < 0 ? -static_cast<uint64_t>(value) : static_cast<uint64_t>(value), value < 0, format);
}

ostrac::Utf8String UnsignedIntegerToText(uint64_t value, const NumberFormat& format)
{
    return IntegerText(value, false, format);
}
}  // namespace MoxelEngine
