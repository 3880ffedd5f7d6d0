// The bytes of the preferences file, and the rule its keys follow.
//
// Written (version 2): the line "pellmora-prefs 2", then one line per entry
// in key order: "<key> <type> <value>". The type is the value's code
// (PlayerPrefValue). Keys and texts escape every byte that is not a visible
// ASCII character, and the backslash, as "\xhh" (lower-case hex digits), so
// no key or value can forge a field or a line; numbers are written as their
// shortest decimal text that reads back to the same value.
//
// Still read (version 1, strings only): a header line, then per entry a line
// "<key length> <value length>" followed by the key, the value and a line feed.
#pragma once

#include <cstddef>
#include <string>

#include "Platform/Host/PlayerPrefValue.h"

// The key rule of the preferences: every "@" of a key becomes "_" before
// the store sees it, so keys that differ only there name one preference.
std::string ApplyPlayerPrefsKeyRule(std::string key);

// The largest file the store reads or writes; a larger one is malformed.
constexpr size_t kMaxPlayerPrefsFileSize = 8 * 1024 * 1024;

// Always the newest version.
std::string EncodePlayerPrefs(const PlayerPrefsEntries& entries);

// False, with entries emptied, for anything malformed. A version 2 file is
// accepted only in the form the encoder writes, so decoding and encoding it
// again gives back the same bytes. Version 1 keys take the key rule ("@"
// becomes "_"); a key that already had the "_" keeps its own value.
bool DecodePlayerPrefs(const std::string& bytes, PlayerPrefsEntries& entries);
