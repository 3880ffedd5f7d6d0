// PlayerPrefs over one file, read once into memory: reads and writes work
// on the entries in memory, Save replaces the file whole.
#include "Platform/Host/PlayerPrefs.h"

#include <cstdlib>
#include <mutex>

#include "Platform/Host/PlayerPrefsFile.h"
#include "Platform/Host/PlayerPrefsFormat.h"
#include "Platform/Host/TemporaryFiles.h"
#include "Runtime/Core/LogMessage.h"

namespace
{
// What is on disk, as far as the store is concerned.
enum class DiskState
{
    // Read, or not there yet: Save may replace it.
    kReadable,
    // Malformed: read as empty, and kept aside before Save replaces it.
    kMalformed,
    // Could not be read: never replaced, so its entries are not lost.
    kUnreadable,
};

struct LoadedStore
{
    bool loaded = false;
    std::string path;
    DiskState disk = DiskState::kReadable;
    // Entries changed since the file was read or written.
    bool changed = false;
    PlayerPrefsEntries entries;
};

std::mutex g_Mutex;
std::string g_StorePathOverride;
LoadedStore g_Store;

void LogStoreError(const std::string& message) { LogError(message.c_str()); }

// $XDG_CONFIG_HOME (only when absolute, as the convention asks), else
// $HOME/.config; empty when neither is usable.
std::string DefaultStorePath()
{
    const char* configHome = getenv("XDG_CONFIG_HOME");
    if (configHome != nullptr && configHome[0] == '/')
        return std::string(configHome) + "/pellmora/playerprefs";
    const char* home = getenv("HOME");
    if (home != nullptr && home[0] == '/')
        return std::string(home) + "/.config/pellmora/playerprefs";
    return std::string();
}

std::string StorePathLocked()
{
    return g_StorePathOverride.empty() ? DefaultStorePath() : g_StorePathOverride;
}

// A missing file is an empty store, not an error. Anything else that goes
// wrong is logged here, once per reading of the file.
DiskState LoadLocked(const std::string& path, PlayerPrefsEntries& entries)
{
    entries.clear();
    if (path.empty())
    {
        LogStoreError("No preferences folder: neither XDG_CONFIG_HOME nor HOME is set");
        return DiskState::kUnreadable;
    }
    RemoveStaleTemporaryFiles(path);
    std::string bytes;
    std::string error;
    switch (ReadPrefsFile(path, bytes, &error))
    {
    case PrefsFileRead::kMissing:
        return DiskState::kReadable;
    case PrefsFileRead::kFailed:
        LogStoreError(error);
        return DiskState::kUnreadable;
    case PrefsFileRead::kTooLarge:
        LogStoreError("Preferences file '" + path + "' is malformed (larger than " +
                      std::to_string(kMaxPlayerPrefsFileSize) + " bytes); it reads as empty");
        return DiskState::kMalformed;
    case PrefsFileRead::kRead:
        break;
    }
    if (!DecodePlayerPrefs(bytes, entries))
    {
        LogStoreError("Preferences file '" + path + "' is malformed; it reads as empty");
        return DiskState::kMalformed;
    }
    return DiskState::kReadable;
}

// Reads the file on first use, and again only when the store moved.
LoadedStore& EnsureLoadedLocked()
{
    const std::string path = StorePathLocked();
    if (g_Store.loaded && g_Store.path == path)
        return g_Store;
    g_Store = LoadedStore();
    g_Store.loaded = true;
    g_Store.path = path;
    g_Store.disk = LoadLocked(path, g_Store.entries);
    return g_Store;
}

const PlayerPrefValue* FindLocked(const std::string& key)
{
    const PlayerPrefsEntries& entries = EnsureLoadedLocked().entries;
    const auto found = entries.find(ApplyPlayerPrefsKeyRule(key));
    return found != entries.end() ? &found->second : nullptr;
}

bool StoreLocked(const std::string& key, PlayerPrefValue value)
{
    LoadedStore& store = EnsureLoadedLocked();
    store.entries[ApplyPlayerPrefsKeyRule(key)] = std::move(value);
    store.changed = true;
    return true;
}

// The user's preferences are never lost silently: a malformed file is
// renamed, and the log says where it went, before a new one is written.
bool KeepMalformedFileAsideLocked(LoadedStore& store, std::string& error)
{
    std::string keptPath;
    if (!SetPrefsFileAside(store.path, keptPath, &error))
        return false;
    if (!keptPath.empty())
        LogWarning(("Preferences file '" + store.path + "' was malformed; it was kept as '" + keptPath +
                    "' and a new one is written")
                       .c_str());
    return true;
}

bool SaveLocked(LoadedStore& store, std::string& error)
{
    if (store.disk == DiskState::kUnreadable)
    {
        error = "Preferences not saved: the file '" + store.path + "' could not be read, so it is not replaced";
        return false;
    }
    const std::string bytes = EncodePlayerPrefs(store.entries);
    if (bytes.size() > kMaxPlayerPrefsFileSize)
    {
        error = "Preferences not saved: the file '" + store.path + "' would grow past " +
                std::to_string(kMaxPlayerPrefsFileSize) + " bytes";
        return false;
    }
    if (store.disk == DiskState::kMalformed && !KeepMalformedFileAsideLocked(store, error))
        return false;
    store.disk = DiskState::kReadable;
    return ReplacePrefsFile(store.path, bytes, &error);
}
}  // namespace

namespace PlayerPrefs
{
bool SetInt(const std::string& key, int32_t value)
{
    std::lock_guard<std::mutex> lock(g_Mutex);
    return StoreLocked(key, PlayerPrefValue::Integer('i', value));
}

bool SetFloat(const std::string& key, float value)
{
    std::lock_guard<std::mutex> lock(g_Mutex);
    return StoreLocked(key, PlayerPrefValue::Real('f', value));
}

bool SetString(const std::string& key, const std::string& value)
{
    std::lock_guard<std::mutex> lock(g_Mutex);
    return StoreLocked(key, PlayerPrefValue::Text(value));
}

int32_t GetInt(const std::string& key, int32_t defaultValue)
{
    std::lock_guard<std::mutex> lock(g_Mutex);
    const PlayerPrefValue* value = FindLocked(key);
    if (value == nullptr || !value->IsInteger())
        return defaultValue;
    return static_cast<int32_t>(static_cast<uint32_t>(value->integer));
}

float GetFloat(const std::string& key, float defaultValue)
{
    std::lock_guard<std::mutex> lock(g_Mutex);
    const PlayerPrefValue* value = FindLocked(key);
    return value != nullptr && value->IsReal() ? static_cast<float>(value->real) : defaultValue;
}

std::string GetString(const std::string& key, const std::string& defaultValue)
{
    std::lock_guard<std::mutex> lock(g_Mutex);
    const PlayerPrefValue* value = FindLocked(key);
    return value != nullptr && value->IsText() ? value->text : defaultValue;
}

bool HasKey(const std::string& key)
{
    std::lock_guard<std::mutex> lock(g_Mutex);
    return FindLocked(key) != nullptr;
}

void DeleteKey(const std::string& key)
{
    std::lock_guard<std::mutex> lock(g_Mutex);
    LoadedStore& store = EnsureLoadedLocked();
    if (store.entries.erase(ApplyPlayerPrefsKeyRule(key)) != 0)
        store.changed = true;
}

bool Save()
{
    std::lock_guard<std::mutex> lock(g_Mutex);
    LoadedStore& store = EnsureLoadedLocked();
    if (!store.changed)
        return true;
    std::string error;
    if (!SaveLocked(store, error))
    {
        LogStoreError(error);
        return false;
    }
    store.changed = false;
    return true;
}

void SetStorePath(const std::string& path)
{
    std::lock_guard<std::mutex> lock(g_Mutex);
    g_StorePathOverride = path;
    g_Store = LoadedStore();
}

std::string GetStorePath()
{
    std::lock_guard<std::mutex> lock(g_Mutex);
    return StorePathLocked();
}
}  // namespace PlayerPrefs
