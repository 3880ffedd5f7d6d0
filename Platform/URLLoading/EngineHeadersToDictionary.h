// The engine's header map (names ordered by their bytes) in the form the
// URL connection sets on a request: name and value pairs as strings, in the
// map's key order.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

using EngineHeaderMap = std::map<std::string, std::string>;
using HeaderDictionary = std::vector<std::pair<std::string, std::string>>;

HeaderDictionary EngineHeadersToDictionary(const EngineHeaderMap& headers);
