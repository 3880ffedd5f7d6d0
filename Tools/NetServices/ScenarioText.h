// The stand-in services' scenario files: "key: value" lines, '#' starting a
// comment, blank lines skipped; and the dotted "a.b.c.d:port" endpoints they
// name.
#pragma once

#include <functional>
#include <string>

#include "Platform/NetworkKit/SystemAddress.h"

// Hands each line's key and trimmed value to take; false, with error naming
// the line, as soon as take refuses one.
bool ReadScenarioLines(const std::string& text, std::string& error,
                       const std::function<bool(const std::string& key, const std::string& value)>& take);

std::string TrimmedScenarioText(const std::string& text);

bool ParseScenarioEndpoint(const std::string& text, RakNet::SystemAddress& address);
