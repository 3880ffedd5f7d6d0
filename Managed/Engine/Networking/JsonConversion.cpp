// Conversions of decoded JSON values: each value is first read as one of
// three exact forms (a signed or unsigned integer, or a double), then
// narrowed with the range checks of the target.
#include "Managed/Engine/Networking/JsonConversion.h"

#include <cctype>
#include <cmath>
#include <limits>
#include <string>

#include "Managed/Engine/BoxedValues.h"
#include "Platform/ScriptRuntime/ArithmeticExceptions.h"
#include "Platform/ScriptRuntime/Exception.h"
#include "Platform/ScriptRuntime/String.h"

namespace MoxelEngine::Networking
{
namespace
{
// Converts a decoded value in two steps: NumberOf reads it into a Number without loss, then
// Narrowed checks it against the target's range and casts it. Strings are parsed as integers on
// the way, except for booleans, which accept only the two words. Every failure raises a script
// exception, while null converts to 0 or false.
constexpr char kBadNumberText[] = "Input string was not in a correct format.";
constexpr char kBadBooleanText[] = "String was not recognized as a valid Boolean.";
constexpr char kOverflow[] = "Value was either too large or too small for the target type.";
constexpr char kInvalidCast[] = "Specified cast is not valid.";

// A number as it was decoded or parsed from text.
struct Number
{
    // Tells which of the three fields below holds the value; the others stay zero.
    enum class Kind
    {
        kSigned,
        kUnsigned,
        kReal,
    } kind = Kind::kSigned;
    int64_t integer = 0;
    uint64_t unsignedInteger = 0;
    double real = 0.0;
};

std::string Trimmed(const ostrac::String* text)
{
    std::string bytes = ostrac::Utf8(text);
    const size_t first = bytes.find_first_not_of(" \t\r\n\v\f");
    // Text of blanks alone becomes empty, which both the integer and the boolean conversion
    // reject.
    if (first == std::string::npos)
        return {};
    const size_t last = bytes.find_last_not_of(" \t\r\n\v\f");
    return bytes.substr(first, last - first + 1);
}

// Integer text in the invariant culture: an optional sign and decimal digits.
Number ParseIntegerText(const ostrac::String* text)
{
    const std::string trimmed = Trimmed(text);
    size_t position = 0;
    const bool negative = !trimmed.empty() && trimmed[0] == '-';
    if (!trimmed.empty() && (trimmed[0] == '-' || trimmed[0] == '+'))
        position = 1;
    // Catches empty text as well as a lone sign.
    if (position == trimmed.size())
        ostrac::Raise<ostrac::FormatException>(kBadNumberText);
    uint64_t magnitude = 0;
    for (; position < trimmed.size(); ++position)
    {
        const char digit = trimmed[position];
        if (digit < '0' || digit > '9')
            ostrac::Raise<ostrac::FormatException>(kBadNumberText);
        const uint64_t value = static_cast<uint64_t>(digit - '0');
        // The test for magnitude * 10 + value > max, rearranged so that it cannot overflow itself.
        // 18446744073709551615 passes; with a last digit of 6 it raises.
        if (magnitude > (std::numeric_limits<uint64_t>::max() - value) / 10)
            ostrac::Raise<ostrac::OverflowException>(kOverflow);
        magnitude = magnitude * 10 + value;
    }
    Number number;
    // Text without a minus sign stays unsigned, so values above the int64_t maximum still reach
    // ConvertToUInt64.
    if (!negative)
    {
        number.kind = Number::Kind::kUnsigned;
        number.unsignedInteger = magnitude;
        return number;
    }
    // One more than the maximum is allowed because the int64_t minimum is -9223372036854775808.
    if (magnitude > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) + 1)
        ostrac::Raise<ostrac::OverflowException>(kOverflow);
    // Negated as unsigned, where wrapping is defined; negating the minimum as a signed value would
    // overflow.
    number.integer = static_cast<int64_t>(0 - magnitude);
    return number;
}

// The number a decoded value stands for; booleans count as 1 and 0, null as 0.
Number NumberOf(ostrac::Object* value)
{
    Number number;
    if (value == nullptr)
        return number;
    if (Holds<int64_t>(value))
        number.integer = Unboxed<int64_t>(value);
    else if (Holds<uint64_t>(value))
    {
        number.kind = Number::Kind::kUnsigned;
        number.unsignedInteger = Unboxed<uint64_t>(value);
    }
    else if (Holds<double>(value))
    {
        number.kind = Number::Kind::kReal;
        number.real = Unboxed<double>(value);
    }
    else if (Holds<bool>(value))
        number.integer = Unboxed<bool>(value) ? 1 : 0;
    else if (value->GetClass() == ostrac::ClassOf<ostrac::String>())
        return ParseIntegerText(static_cast<ostrac::String*>(value));
    else
        ostrac::Raise<ostrac::InvalidCastException>(kInvalidCast);
    return number;
}

template <class T>
T Narrowed(const Number& number)
{
    using Limits = std::numeric_limits<T>;
    switch (number.kind)
    {
    case Number::Kind::kSigned:
        // The upper bound is compared as unsigned, since the uint64_t maximum does not fit
        // int64_t. The test for > 0 keeps negative values out of that cast, where -5 would look
        // huge.
        if (number.integer < static_cast<int64_t>(Limits::min()) ||
            (number.integer > 0 && static_cast<uint64_t>(number.integer) > static_cast<uint64_t>(Limits::max())))
            ostrac::Raise<ostrac::OverflowException>(kOverflow);
        return static_cast<T>(number.integer);
    case Number::Kind::kUnsigned:
        if (number.unsignedInteger > static_cast<uint64_t>(Limits::max()))
            ostrac::Raise<ostrac::OverflowException>(kOverflow);
        return static_cast<T>(number.unsignedInteger);
    case Number::Kind::kReal:
    {
        // Rounded half to even, as the class library converts doubles.
        const double rounded = std::nearbyint(number.real);
        // The upper bound is exclusive and built as 2 * (max / 2 + 1), which is exact in a double:
        // 65536 for uint16_t, 2^64 for uint64_t. So 65535.5, rounded to 65536, raises. The negated
        // condition also rejects NaN, which fails every comparison.
        if (!(rounded >= static_cast<double>(Limits::min()) && rounded < 2.0 * (static_cast<double>(Limits::max() / 2 + 1))))
            ostrac::Raise<ostrac::OverflowException>(kOverflow);
        return static_cast<T>(rounded);
    }
    }
    return T();
}

// The word must be in lower case, as only the text is lowered. The final length test rejects
// longer text such as "true1".
bool EqualsIgnoringCase(const std::string& text, const char* word)
{
    size_t i = 0;
    for (; word[i] != '\0'; ++i)
    {
        if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) != word[i])
            return false;
    }
    return i == text.size();
}
}  // namespace

// The double 1.5 converts to 2, but the string "1.5" raises FormatException, because strings are
// read as integers only.
int32_t ConvertToInt32(ostrac::Object* value) { return Narrowed<int32_t>(NumberOf(value)); }
uint16_t ConvertToUInt16(ostrac::Object* value) { return Narrowed<uint16_t>(NumberOf(value)); }
uint64_t ConvertToUInt64(ostrac::Object* value) { return Narrowed<uint64_t>(NumberOf(value)); }

bool ConvertToBoolean(ostrac::Object* value)
{
    // Strings are handled before NumberOf, which would parse them as integers: here "1" raises
    // FormatException, while the number 1 gives true.
    if (value != nullptr && value->GetClass() == ostrac::ClassOf<ostrac::String>())
    {
        const std::string text = Trimmed(static_cast<ostrac::String*>(value));
        if (EqualsIgnoringCase(text, "true"))
            return true;
        if (EqualsIgnoringCase(text, "false"))
            return false;
        ostrac::Raise<ostrac::FormatException>(kBadBooleanText);
    }
    const Number number = NumberOf(value);
    switch (number.kind)
    {
    case Number::Kind::kSigned:
        return number.integer != 0;
    case Number::Kind::kUnsigned:
        return number.unsignedInteger != 0;
    case Number::Kind::kReal:
        // NaN differs from 0.0 and so counts as true.
        return number.real != 0.0;
    }
    return false;
}
}  // namespace MoxelEngine::Networking
