/*
 * Builds and compares typed preference values, with one table giving the range of each integer
 * code. IsInteger asks the same table, so a code added there counts as an integer as well. The
 * factories store what they are given without checking the code or the range.
 */
#include "Platform/Host/PlayerPrefValue.h"

#include <cstring>
#include <limits>

namespace
{
struct IntegerType
{
    char code;
    bool isUnsigned;
    // Unsigned because the largest 'Q' value does not fit a signed 64-bit integer.
    uint64_t largest;
    int64_t smallest;
};

// 'l' and 'L' are the 32-bit longs of the type encoding.
const IntegerType kIntegerTypes[] = {
    {'c', false, 127, -128},
    {'C', true, 255, 0},
    {'s', false, 32767, -32768},
    {'S', true, 65535, 0},
    {'i', false, std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min()},
    {'I', true, std::numeric_limits<uint32_t>::max(), 0},
    {'l', false, std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min()},
    {'L', true, std::numeric_limits<uint32_t>::max(), 0},
    {'q', false, std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::min()},
    {'Q', true, std::numeric_limits<uint64_t>::max(), 0},
};

// memcpy reads the bits without breaking the aliasing rules.
uint64_t BitsOf(double value)
{
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}
}  // namespace

// For an unknown code the outputs are left unset, so use them only after true.
bool GetPlayerPrefIntegerRange(char type, bool& isUnsigned, uint64_t& largest, int64_t& smallest)
{
    for (const IntegerType& integerType : kIntegerTypes)
    {
        if (integerType.code == type)
        {
            isUnsigned = integerType.isUnsigned;
            largest = integerType.largest;
            smallest = integerType.smallest;
            return true;
        }
    }
    return false;
}

PlayerPrefValue PlayerPrefValue::Integer(char type, int64_t value)
{
    PlayerPrefValue stored;
    stored.type = type;
    stored.integer = value;
    return stored;
}

PlayerPrefValue PlayerPrefValue::Real(char type, double value)
{
    PlayerPrefValue stored;
    stored.type = type;
    stored.real = value;
    return stored;
}

PlayerPrefValue PlayerPrefValue::Text(std::string value)
{
    // The type is already kTextType by default.
    PlayerPrefValue stored;
    stored.text = std::move(value);
    return stored;
}

bool PlayerPrefValue::IsInteger() const
{
    bool isUnsigned;
    uint64_t largest;
    int64_t smallest;
    return GetPlayerPrefIntegerRange(type, isUnsigned, largest, smallest);
}

bool PlayerPrefValue::IsReal() const { return type == 'f' || type == 'd'; }

bool PlayerPrefValue::operator==(const PlayerPrefValue& other) const
{
    // An 'i' 1 and a 'q' 1 are therefore different values.
    if (type != other.type)
        return false;
    if (IsText())
        return text == other.text;
    if (IsReal())
        return BitsOf(real) == BitsOf(other.real);
    return integer == other.integer;
}
