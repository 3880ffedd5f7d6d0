// One table of the basic types drives parsing, formatting and sizes.
#include "Tools/DataBuilder/StoredScalars.h"

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "Runtime/Core/StringFormat.h"

namespace
{
enum class BasicKind
{
    kBool,
    kSigned,
    kUnsigned,
    kFloat,
    kDouble,
};

struct BasicType
{
    const char* name;
    BasicKind kind;
    size_t size;
};

// Names are matched exactly and case matters. "char" is signed here, so its text runs from -128 to
// 127, while "UInt8" takes 0 to 255.
const BasicType kBasicTypes[] = {
    {"bool", BasicKind::kBool, 1},          {"char", BasicKind::kSigned, 1},
    {"SInt8", BasicKind::kSigned, 1},       {"UInt8", BasicKind::kUnsigned, 1},
    {"SInt16", BasicKind::kSigned, 2},      {"UInt16", BasicKind::kUnsigned, 2},
    {"int", BasicKind::kSigned, 4},         {"unsigned int", BasicKind::kUnsigned, 4},
    {"SInt64", BasicKind::kSigned, 8},      {"UInt64", BasicKind::kUnsigned, 8},
    {"float", BasicKind::kFloat, 4},        {"double", BasicKind::kDouble, 8},
};

const BasicType* FindBasicType(const char* name)
{
    for (const BasicType& type : kBasicTypes)
    {
        if (std::strcmp(type.name, name) == 0)
            return &type;
    }
    return nullptr;
}

// Copies the value as it lies in memory, so for an integer wider than the field the caller passes
// the smaller size and only the first bytes are kept.
void AppendBytes(DynamicArray<uint8_t>& bytes, const void* value, size_t size)
{
    const uint8_t* begin = static_cast<const uint8_t*>(value);
    for (size_t i = 0; i < size; ++i)
        bytes.push_back(begin[i]);
}

// Reads a real number that must take up the whole text. Infinity and not-a-number are accepted
// only in YAML's dotted spellings, the same ones FormatReal writes.
bool ParseWhole(const std::string& text, double& value)
{
    if (text == ".inf" || text == "+.inf")
        value = std::numeric_limits<double>::infinity();
    else if (text == "-.inf")
        value = -std::numeric_limits<double>::infinity();
    else if (text == ".nan")
        value = std::numeric_limits<double>::quiet_NaN();
    else
    {
        char* end = nullptr;
        // strtod sets errno on a range error but never clears it, so an old value would refuse a
        // good number.
        errno = 0;
        value = std::strtod(text.c_str(), &end);
        // The end test refuses trailing characters, as in "1.5x". strtod also understands "inf"
        // and "nan", and the last two tests keep those undotted spellings out.
        return !text.empty() && end == text.c_str() + text.size() && errno == 0 && !std::isnan(value) &&
               !std::isinf(value);
    }
    return true;
}

// Decimal integers only: a value written as 1.5 or 1e3 is no integer.
bool ParseInteger(const std::string& text, bool isSigned, size_t size, uint64_t& bits)
{
    // This keeps out the leading spaces that strtoll and strtoull would skip. Misplaced signs, as
    // in "1-2", pass here and are caught by the end test below.
    if (text.empty() || text.find_first_not_of("-+0123456789") != std::string::npos)
        return false;
    char* end = nullptr;
    errno = 0;
    if (isSigned)
    {
        const long long value = std::strtoll(text.c_str(), &end, 10);
        // For one byte the limit is (1 << 7) - 1 = 127 and the lowest value -127 - 1 = -128. Eight
        // bytes are handled apart because 1LL << 63 does not fit the type; there strtoll reports
        // the overflow through errno.
        const long long limit = size == 8 ? std::numeric_limits<long long>::max() : (1LL << (size * 8 - 1)) - 1;
        if (errno != 0 || end != text.c_str() + text.size() || value > limit || value < -limit - 1)
            return false;
        // The cast keeps the two's complement pattern: -2 becomes 0xFFFFFFFFFFFFFFFE, whose lowest
        // byte 0xFE is the one-byte form.
        bits = static_cast<uint64_t>(value);
        return true;
    }
    // strtoull accepts a minus sign and wraps the result, so "-1" would become the largest value
    // without an error.
    if (text[0] == '-')
        return false;
    const unsigned long long value = std::strtoull(text.c_str(), &end, 10);
    // For two bytes this is 65535. A shift by 64 is undefined, so eight bytes take the type's own
    // maximum.
    const unsigned long long limit = size == 8 ? std::numeric_limits<unsigned long long>::max() : (1ULL << (size * 8)) - 1;
    if (errno != 0 || end != text.c_str() + text.size() || value > limit)
        return false;
    bits = value;
    return true;
}

std::string FormatReal(double value, int digits)
{
    if (std::isnan(value))
        return ".nan";
    if (std::isinf(value))
        return value > 0 ? ".inf" : "-.inf";
    return FormatString("%.*g", digits, value);
}
}  // namespace

size_t BasicStoredSize(const char* typeName)
{
    const BasicType* type = FindBasicType(typeName);
    return type != nullptr ? type->size : 0;
}

// Bytes are appended only after the text has been accepted, so a false return leaves the buffer as
// it was.
bool AppendBasicValue(const char* typeName, const std::string& text, DynamicArray<uint8_t>& bytes,
                      std::string& problem)
{
    const BasicType* type = FindBasicType(typeName);
    if (type == nullptr)
    {
        problem = FormatString("fields of type '%s' cannot be written as text", typeName);
        return false;
    }
    // Written ahead of the parsing so that the refusals below can simply return false. It stays
    // filled on success too, so callers must go by the return value and not by an empty problem.
    problem = FormatString("'%s' is not a value of type '%s'", text.c_str(), typeName);
    switch (type->kind)
    {
        case BasicKind::kBool:
        {
            // Only these two lower-case words are accepted; "1", "yes" and "True" are refused.
            if (text != "true" && text != "false")
                return false;
            bytes.push_back(text == "true" ? 1 : 0);
            return true;
        }
        case BasicKind::kSigned:
        case BasicKind::kUnsigned:
        {
            uint64_t bits = 0;
            if (!ParseInteger(text, type->kind == BasicKind::kSigned, type->size, bits))
                return false;
            // Little-endian machine: the low bytes are the value.
            AppendBytes(bytes, &bits, type->size);
            return true;
        }
        case BasicKind::kFloat:
        {
            double value = 0;
            // The largest float written with nine digits reads a little above
            // FLT_MAX; only values that round past it are out of range.
            if (!ParseWhole(text, value) || (std::isfinite(value) && std::isinf(static_cast<float>(value))))
                return false;
            // Rounds to the nearest float; the infinities and not-a-number pass through the cast
            // as themselves.
            const float stored = static_cast<float>(value);
            AppendBytes(bytes, &stored, sizeof(stored));
            return true;
        }
        case BasicKind::kDouble:
        {
            double value = 0;
            if (!ParseWhole(text, value))
                return false;
            AppendBytes(bytes, &value, sizeof(value));
            return true;
        }
    }
    return false;
}

std::string FormatBasicValue(const char* typeName, const uint8_t* stored, bool swap)
{
    const BasicType* type = FindBasicType(typeName);
    // An unknown type has no size to read by, so it gives empty text and stored is not touched.
    if (type == nullptr)
        return std::string();
    uint8_t bytes[8] = {};
    // The caller must have at least the type's size in readable bytes at stored. Working on a copy
    // leaves the source unchanged when swapping and puts no alignment demand on the pointer.
    std::memcpy(bytes, stored, type->size);
    // Only the type's own bytes are turned round: a four-byte 00 00 00 05 becomes 05 00 00 00,
    // which is 5 on a little-endian machine.
    if (swap)
        std::reverse(bytes, bytes + type->size);
    switch (type->kind)
    {
        case BasicKind::kBool:
            return bytes[0] != 0 ? "true" : "false";
        case BasicKind::kSigned:
        {
            int64_t value = 0;
            std::memcpy(&value, bytes, type->size);
            // Sign-extend from the stored width.
            const int shift = static_cast<int>(64 - type->size * 8);
            // A one-byte 0xFE is first read as 254; shifted left by 56 and back it becomes -2. The
            // left shift is done unsigned because it may push bits into the sign.
            value = static_cast<int64_t>(static_cast<uint64_t>(value) << shift) >> shift;
            return FormatString("%lld", static_cast<long long>(value));
        }
        case BasicKind::kUnsigned:
        {
            uint64_t value = 0;
            // The upper bytes stay zero from the initial value, so no widening step is needed.
            std::memcpy(&value, bytes, type->size);
            return FormatString("%llu", static_cast<unsigned long long>(value));
        }
        case BasicKind::kFloat:
        {
            float value = 0;
            std::memcpy(&value, bytes, sizeof(value));
            // Nine significant digits are enough to tell any two floats apart: 0.1f is written as
            // 0.100000001 and reads back as the same float.
            return FormatReal(value, 9);
        }
        case BasicKind::kDouble:
        {
            double value = 0;
            std::memcpy(&value, bytes, sizeof(value));
            // A double needs seventeen significant digits for the same guarantee.
            return FormatReal(value, 17);
        }
    }
    return std::string();
}
