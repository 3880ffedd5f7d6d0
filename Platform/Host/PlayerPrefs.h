// PlayerPrefs: the user's typed key-value preferences (integers, floats and
// texts), kept in one file in the user's config folder ($XDG_CONFIG_HOME or
// ~/.config, then "pellmora"). Keys and texts are arbitrary bytes; every "@"
// of a key is read as "_". The file is read once, by the first call that
// needs it; the setters change the preferences in memory and Save writes
// them. Problems are logged once where they happen (a malformed or
// unreadable file when it is read, a failed write when saving); reads then
// answer the default.
#pragma once

#include <cstdint>
#include <string>

namespace PlayerPrefs
{
// The setters answer true: the preferences in memory always take the value.
bool SetInt(const std::string& key, int32_t value);
bool SetFloat(const std::string& key, float value);
bool SetString(const std::string& key, const std::string& value);

// The default unless the key holds an integer (any of the integer and
// character codes; the low 32 bits are answered).
int32_t GetInt(const std::string& key, int32_t defaultValue);
// The default unless the key holds a float or a double.
float GetFloat(const std::string& key, float defaultValue);
// The default unless the key holds a text.
std::string GetString(const std::string& key, const std::string& defaultValue);

bool HasKey(const std::string& key);
void DeleteKey(const std::string& key);

// Writes the preferences when they changed since the file was read or last
// written: atomically (a temporary file, fsync, rename), mode 0600. A
// malformed file is first kept aside as "<file>.malformed" (".2", ".3"...
// when taken). False, with one logged error and the file on disk as it
// was, when the write fails, the file could not be read (its entries are
// not lost by writing over it) or the preferences would pass the size cap.
bool Save();

// Where the store lives; an empty path returns to the user's config folder.
// Setting it drops the preferences in memory, unsaved changes included, so
// the next call reads the file again. For tests, which point it at a
// temporary file.
void SetStorePath(const std::string& path);
std::string GetStorePath();
}
