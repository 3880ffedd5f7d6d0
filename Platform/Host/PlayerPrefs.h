// PlayerPrefs: the user's key-value defaults, kept in one file in the user's
// config folder ($XDG_CONFIG_HOME or ~/.config, then "pellmora"). Keys and
// values are arbitrary bytes. The file is read once, by the first call that
// needs it; reads are then answered from memory. Failures come back to the
// caller (this layer does no logging): as the default value or false, with a
// text in *error.
#pragma once

#include <string>

namespace PlayerPrefs
{
// The string stored under the key; the default when nothing is stored or the
// store cannot be read. A malformed store reads as empty, with an error from
// the call that read it.
std::string GetString(const std::string& key, const std::string& defaultValue, std::string* error = nullptr);

// Stores the string under the key, replacing the file atomically (mode
// 0600). A malformed file is first kept aside as "<file>.malformed" (".2",
// ".3"... when taken), with a text in *error saying where. False when the
// store cannot be read or written, or would grow past its size cap.
bool SetString(const std::string& key, const std::string& value, std::string* error = nullptr);

// Where the store lives; an empty path returns to the user's config folder.
// Setting it drops what was read, so the next call reads the file again.
// For tests, which point it at a temporary file.
void SetStorePath(const std::string& path);
std::string GetStorePath();
}
