// The bytes of the preferences file: a header line, then per entry a line
// "<key length> <value length>" followed by the key, the value and a line
// feed. Length prefixes let keys and values hold any bytes.
#pragma once

#include <cstddef>
#include <map>
#include <string>

using PlayerPrefsEntries = std::map<std::string, std::string>;

// The largest file the store reads or writes; a larger one is malformed.
constexpr size_t kMaxPlayerPrefsFileSize = 8 * 1024 * 1024;

// Entries in key order, lengths in decimal without leading zeros.
std::string EncodePlayerPrefs(const PlayerPrefsEntries& entries);

// False, with entries emptied, for anything the encoder would not write:
// so decoding and encoding again gives back the same bytes.
bool DecodePlayerPrefs(const std::string& bytes, PlayerPrefsEntries& entries);
