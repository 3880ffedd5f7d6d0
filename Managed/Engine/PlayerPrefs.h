// MoxelEngine.PlayerPrefs: the scripts' store of small settings and
// progress values under string keys, kept by the platform. Every "@" of a
// key is stored as "_". A key holds one value, the last written.
#pragma once

#include <cstdint>

#include "Platform/ScriptRuntime/Exception.h"
#include "Platform/ScriptRuntime/String.h"

namespace MoxelEngine
{
// Raised when the store refuses a write.
class PlayerPrefsException : public ostrac::Exception
{
public:
    static ostrac::Ref<PlayerPrefsException> Create(const char* error);
};

class PlayerPrefs
{
public:
    using StringRef = ostrac::Ref<ostrac::String>;

    static void SetInt(const StringRef& key, int32_t value);
    static void SetFloat(const StringRef& key, float value);
    static void SetString(const StringRef& key, const StringRef& value);
    // The stored value when it is of the kind asked for, else the default:
    // an integer never reads back as a float, nor a float as an integer.
    static int32_t GetInt(const StringRef& key, int32_t defaultValue = 0);
    static float GetFloat(const StringRef& key, float defaultValue = 0.0f);
    // A missing key without a default gives the empty string, not null.
    static StringRef GetString(const StringRef& key);
    static StringRef GetString(const StringRef& key, const StringRef& defaultValue);
    static bool HasKey(const StringRef& key);
    static void DeleteKey(const StringRef& key);
    // Writes the store to disk now.
    static void Save();
};
}  // namespace MoxelEngine
