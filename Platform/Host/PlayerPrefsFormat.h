// The bytes of the preferences file: a header line, then per entry a line
// "<key length> <value length>" followed by the key, the value and a line
// feed. Length prefixes let keys and values hold any bytes.
#pragma once

#include <map>
#include <string>

using PlayerPrefsEntries = std::map<std::string, std::string>;

std::string EncodePlayerPrefs(const PlayerPrefsEntries& entries);

// False, with entries emptied, for anything the encoder would not write.
bool DecodePlayerPrefs(const std::string& bytes, PlayerPrefsEntries& entries);
