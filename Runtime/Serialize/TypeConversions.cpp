// The engine's conversions of basic stored values: integers and bool into
// one another (widened by the stored type's signedness, then cut to the
// destination's width without clamping), and three floating-point ones.
#include "Runtime/Serialize/TypeConversions.h"

#include <cstdint>

#include "Runtime/Serialize/ConvertingReadTransfer.h"

namespace
{
// Instantiates one converter per pair of C++ types and lists them all, with their stored type
// names, in a single visitor walk. Registration and the reverse lookup from converter to stored
// number both use that walk, so a conversion added there reaches both. Each converter reads the
// current field as Stored and writes through data, which must point to a Destination. For example,
// a stored UInt16 of 300 read into a UInt8 becomes 44, the low eight bits.
template <class Stored, class Destination>
bool ConvertNumber(void* data, ConvertingReadTransfer& transfer)
{
    *static_cast<Destination*>(data) = ConvertStoredNumber<Destination>(transfer.ReadCurrentField<Stored>());
    return true;
}

template <class Stored, class Destination, class Visit>
void VisitConversion(const char* storedType, const char* currentType, Visit& visit)
{
    // The name strings and the C++ types are paired by hand: a name that does not match its type
    // would make the converter read or write the wrong width.
    visit(storedType, currentType, &ConvertNumber<Stored, Destination>, StoredNumberOf<Stored>());
}

// A stored bool is one byte, widened as unsigned.
template <class Stored, class Visit>
void VisitIntegerConversions(const char* storedType, Visit& visit)
{
    VisitConversion<Stored, uint64_t>(storedType, "UInt64", visit);
    VisitConversion<Stored, int64_t>(storedType, "SInt64", visit);
    VisitConversion<Stored, int32_t>(storedType, "int", visit);
    VisitConversion<Stored, uint32_t>(storedType, "unsigned int", visit);
    VisitConversion<Stored, uint16_t>(storedType, "UInt16", visit);
    VisitConversion<Stored, int16_t>(storedType, "SInt16", visit);
    VisitConversion<Stored, uint8_t>(storedType, "UInt8", visit);
    VisitConversion<Stored, int8_t>(storedType, "SInt8", visit);
    VisitConversion<Stored, bool>(storedType, "bool", visit);
}

// Every conversion the engine registers, with the stored number it reads.
template <class Visit>
void VisitEngineConversions(Visit visit)
{
    VisitIntegerConversions<uint64_t>("UInt64", visit);
    VisitIntegerConversions<int32_t>("int", visit);
    VisitIntegerConversions<uint32_t>("unsigned int", visit);
    VisitIntegerConversions<uint16_t>("UInt16", visit);
    VisitIntegerConversions<int16_t>("SInt16", visit);
    VisitIntegerConversions<uint8_t>("UInt8", visit);
    VisitIntegerConversions<int8_t>("SInt8", visit);
    // Shares its instantiations with the "UInt8" line above, so the two stored names register the
    // same function pointers.
    VisitIntegerConversions<uint8_t>("bool", visit);

    VisitConversion<float, double>("float", "double", visit);
    VisitConversion<double, float>("double", "float", visit);
    VisitConversion<int32_t, float>("int", "float", visit);
}
}

void RegisterAllConverters()
{
    // Needs the registry's map to exist already; otherwise each registration logs an error and is
    // dropped.
    VisitEngineConversions([](const char* storedType, const char* currentType, ConversionFunction converter,
                              StoredNumber) { RegisterConverter(storedType, currentType, converter); });
}

StoredNumber GetEngineConversionSource(ConversionFunction converter)
{
    StoredNumber source = StoredNumber::kNone;
    VisitEngineConversions([&](const char*, const char*, ConversionFunction engineConverter, StoredNumber stored) {
        // A converter can match twice, once as "UInt8" and once as "bool"; both visits carry the
        // same stored number, so it does not matter which one is kept. A null or foreign converter
        // leaves kNone.
        if (converter != nullptr && engineConverter == converter)
            source = stored;
    });
    return source;
}
