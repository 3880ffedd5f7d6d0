/*
 * Copies each map entry into a vector reserved to the map's size, leaving the map unchanged.
 */
#include "Platform/URLLoading/EngineHeadersToDictionary.h"

HeaderDictionary EngineHeadersToDictionary(const EngineHeaderMap& headers)
{
    HeaderDictionary dictionary;
    dictionary.reserve(headers.size());
    for (const auto& [name, value] : headers)
        dictionary.emplace_back(name, value);
    return dictionary;
}
