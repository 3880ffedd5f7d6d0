// The converter registry: an ordered map keyed by (stored type, current
// type), living from start-up to shutdown.
#include <atomic>
#include <map>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StaticInitCleanup.h"
#include "Runtime/Memory/StlAllocator.h"
#include "Runtime/Serialize/TypeConversions.h"
#include "Runtime/Serialize/TypeNamePair.h"

namespace
{
using ConverterMap = std::map<TypeNamePair, ConversionFunction, TypeNamePairLess,
                              stl_allocator<std::pair<const TypeNamePair, ConversionFunction>, kMemSerializationId>>;

// Keeps converters in a map that start-up creates and shutdown deletes, and counts changes to it
// in a generation number. Registering and clearing both raise the number, so code that keeps a
// lookup's result can tell that it may be outdated. While the map does not exist, lookups yield
// null and registrations are refused with an error.
ConverterMap* g_Converters = nullptr;
std::atomic<uint32_t> g_ConverterGeneration{0};

StaticInitCleanupEntry g_ConverterRegistryEntry(
    [](void*) { g_Converters = LabelNewObject<ConverterMap>(kMemSerializationId); },
    [](void*) {
        LabelDeleteObject(g_Converters, kMemSerializationId);
        g_Converters = nullptr;
    },
    0);
}

void RegisterConverter(const char* storedType, const char* currentType, ConversionFunction converter)
{
    if (g_Converters == nullptr || storedType == nullptr || currentType == nullptr)
    {
        LogError("RegisterConverter needs the started runtime and two type names");
        return;
    }
    (*g_Converters)[TypeNamePair(storedType, currentType)] = converter;
    // Raised after the map has changed. Relaxed order makes the count itself atomic but does not
    // publish the map's contents to other threads. Registering a pair again replaces its converter
    // and counts too.
    g_ConverterGeneration.fetch_add(1, std::memory_order_relaxed);
}

ConversionFunction FindConverter(const char* storedType, const char* currentType)
{
    if (g_Converters == nullptr || storedType == nullptr || currentType == nullptr)
        return nullptr;
    const auto found = g_Converters->find(TypeNamePair(storedType, currentType));
    // Null means no converter for exactly this ordered pair; the reverse pair is a separate entry.
    return found != g_Converters->end() ? found->second : nullptr;
}

void ClearConverters()
{
    if (g_Converters != nullptr)
        g_Converters->clear();
    g_ConverterGeneration.fetch_add(1, std::memory_order_relaxed);
}

uint32_t GetConverterGeneration()
{
    return g_ConverterGeneration.load(std::memory_order_relaxed);
}
