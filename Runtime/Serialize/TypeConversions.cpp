// The engine's conversions of basic stored values: integers and bool into
// one another (widened by the stored type's signedness, then cut to the
// destination's width without clamping), and three floating-point ones.
#include "Runtime/Serialize/TypeConversions.h"

#include <cstdint>
#include <type_traits>

#include "Runtime/Serialize/ConvertingReadTransfer.h"

namespace
{
template <class Stored, class Destination>
bool ConvertInteger(void* data, ConvertingReadTransfer& transfer)
{
    const Stored stored = transfer.ReadCurrentField<Stored>();
    uint64_t wide = 0;
    if constexpr (std::is_signed_v<Stored>)
        wide = static_cast<uint64_t>(static_cast<int64_t>(stored));
    else
        wide = static_cast<uint64_t>(stored);

    if constexpr (std::is_same_v<Destination, bool>)
        *static_cast<bool*>(data) = wide != 0;
    else
        *static_cast<Destination*>(data) = static_cast<Destination>(wide);
    return true;
}

template <class Stored, class Destination>
bool ConvertFloatingPoint(void* data, ConvertingReadTransfer& transfer)
{
    *static_cast<Destination*>(data) = static_cast<Destination>(transfer.ReadCurrentField<Stored>());
    return true;
}

// A stored bool is one byte, widened as unsigned.
template <class Stored>
void RegisterIntegerConverters(const char* storedType)
{
    RegisterConverter(storedType, "UInt64", &ConvertInteger<Stored, uint64_t>);
    RegisterConverter(storedType, "SInt64", &ConvertInteger<Stored, int64_t>);
    RegisterConverter(storedType, "int", &ConvertInteger<Stored, int32_t>);
    RegisterConverter(storedType, "unsigned int", &ConvertInteger<Stored, uint32_t>);
    RegisterConverter(storedType, "UInt16", &ConvertInteger<Stored, uint16_t>);
    RegisterConverter(storedType, "SInt16", &ConvertInteger<Stored, int16_t>);
    RegisterConverter(storedType, "UInt8", &ConvertInteger<Stored, uint8_t>);
    RegisterConverter(storedType, "SInt8", &ConvertInteger<Stored, int8_t>);
    RegisterConverter(storedType, "bool", &ConvertInteger<Stored, bool>);
}
}

void RegisterAllConverters()
{
    RegisterIntegerConverters<uint64_t>("UInt64");
    RegisterIntegerConverters<int32_t>("int");
    RegisterIntegerConverters<uint32_t>("unsigned int");
    RegisterIntegerConverters<uint16_t>("UInt16");
    RegisterIntegerConverters<int16_t>("SInt16");
    RegisterIntegerConverters<uint8_t>("UInt8");
    RegisterIntegerConverters<int8_t>("SInt8");
    RegisterIntegerConverters<uint8_t>("bool");

    RegisterConverter("float", "double", &ConvertFloatingPoint<float, double>);
    RegisterConverter("double", "float", &ConvertFloatingPoint<double, float>);
    RegisterConverter("int", "float", &ConvertFloatingPoint<int32_t, float>);
}
