// The converter registry of the converting read: for a basic field stored
// under another type name than the current code uses, the function that
// reads the stored value and stores it in the current type. The persistent
// manager installs the engine's conversions when it is created and clears
// them when it is destroyed; lookups happen during every converting read.
#pragma once

#include <cstdint>
#include <type_traits>

class ConvertingReadTransfer;

// Reads the stored value of the transfer's current field and stores it,
// converted, into the field at data. Always true.
using ConversionFunction = bool (*)(void* data, ConvertingReadTransfer& transfer);

// Adds the pair, or replaces its converter. The names are kept as the
// pointers given: pass literals.
void RegisterConverter(const char* storedType, const char* currentType, ConversionFunction converter);
// Null when the pair has no converter.
ConversionFunction FindConverter(const char* storedType, const char* currentType);
void ClearConverters();
// Changes whenever the registry does; what remembers lookups compares it.
uint32_t GetConverterGeneration();

// The engine's conversions: between the integer types and bool in every
// direction, float to double, double to float and int to float.
void RegisterAllConverters();

// The stored number an engine conversion reads.
enum class StoredNumber : uint8_t
{
    kNone,
    kUInt8,
    kInt8,
    kUInt16,
    kInt16,
    kUInt32,
    kInt32,
    kUInt64,
    kInt64,
    kFloat,
    kDouble,
};

template <class Stored>
constexpr StoredNumber StoredNumberOf()
{
    if constexpr (std::is_same_v<Stored, float>)
        return StoredNumber::kFloat;
    else if constexpr (std::is_same_v<Stored, double>)
        return StoredNumber::kDouble;
    else
    {
        constexpr bool kSigned = std::is_signed_v<Stored>;
        switch (sizeof(Stored))
        {
            case 1: return kSigned ? StoredNumber::kInt8 : StoredNumber::kUInt8;
            case 2: return kSigned ? StoredNumber::kInt16 : StoredNumber::kUInt16;
            case 4: return kSigned ? StoredNumber::kInt32 : StoredNumber::kUInt32;
            default: return kSigned ? StoredNumber::kInt64 : StoredNumber::kUInt64;
        }
    }
}

// The bytes a stored number takes; 0 for kNone.
constexpr uint32_t StoredNumberSize(StoredNumber stored)
{
    switch (stored)
    {
        case StoredNumber::kUInt8:
        case StoredNumber::kInt8: return 1;
        case StoredNumber::kUInt16:
        case StoredNumber::kInt16: return 2;
        case StoredNumber::kUInt32:
        case StoredNumber::kInt32:
        case StoredNumber::kFloat: return 4;
        case StoredNumber::kUInt64:
        case StoredNumber::kInt64:
        case StoredNumber::kDouble: return 8;
        case StoredNumber::kNone: break;
    }
    return 0;
}

// What the engine's conversions store: integers widened by the stored
// type's signedness, then cut to the destination's width (bool: non-zero);
// anything with a floating-point side by a plain cast.
template <class Destination, class Stored>
Destination ConvertStoredNumber(Stored stored)
{
    if constexpr (std::is_floating_point_v<Stored> || std::is_floating_point_v<Destination>)
        return static_cast<Destination>(stored);
    else
    {
        uint64_t wide = 0;
        if constexpr (std::is_signed_v<Stored>)
            wide = static_cast<uint64_t>(static_cast<int64_t>(stored));
        else
            wide = static_cast<uint64_t>(stored);
        if constexpr (std::is_same_v<Destination, bool>)
            return wide != 0;
        else
            return static_cast<Destination>(wide);
    }
}

// The stored number the converter reads when it is one of the engine's
// own, kNone otherwise: a compiled read converts such fields itself.
StoredNumber GetEngineConversionSource(ConversionFunction converter);
