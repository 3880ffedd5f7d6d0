// PlayerPrefs over one file, read once into memory: reads are answered from
// the entries in memory, every write replaces the file whole.
#include "Platform/Host/PlayerPrefs.h"

#include <cstdlib>
#include <mutex>

#include "Platform/Host/PlayerPrefsFile.h"
#include "Platform/Host/PlayerPrefsFormat.h"

namespace
{
enum class LoadResult
{
    kLoaded,
    kMalformed,
    kFailed,
};

// The file's entries as read, and whether the file on disk is malformed (its
// entries then read as empty until a write keeps it aside).
struct LoadedStore
{
    bool loaded = false;
    std::string path;
    bool malformed = false;
    PlayerPrefsEntries entries;
};

std::mutex g_Mutex;
std::string g_StorePathOverride;
LoadedStore g_Store;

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

// A missing file is an empty store, not an error.
LoadResult LoadLocked(const std::string& path, PlayerPrefsEntries& entries, std::string* error)
{
    entries.clear();
    if (path.empty())
    {
        SetPrefsError(error, "No preferences folder: neither XDG_CONFIG_HOME nor HOME is set");
        return LoadResult::kFailed;
    }
    std::string bytes;
    switch (ReadPrefsFile(path, bytes, error))
    {
    case PrefsFileRead::kMissing:
        return LoadResult::kLoaded;
    case PrefsFileRead::kFailed:
        return LoadResult::kFailed;
    case PrefsFileRead::kTooLarge:
        SetPrefsError(error, "Preferences file '" + path + "' is malformed (larger than " +
                                 std::to_string(kMaxPlayerPrefsFileSize) + " bytes); it reads as empty");
        return LoadResult::kMalformed;
    case PrefsFileRead::kRead:
        break;
    }
    if (!DecodePlayerPrefs(bytes, entries))
    {
        SetPrefsError(error, "Preferences file '" + path + "' is malformed; it reads as empty");
        return LoadResult::kMalformed;
    }
    return LoadResult::kLoaded;
}

// Reads the file on first use, and again only when the store moved. A file
// that cannot be read is tried again on the next call.
LoadResult EnsureLoadedLocked(std::string* error)
{
    const std::string path = StorePathLocked();
    if (g_Store.loaded && g_Store.path == path)
        return g_Store.malformed ? LoadResult::kMalformed : LoadResult::kLoaded;
    g_Store = LoadedStore();
    const LoadResult result = LoadLocked(path, g_Store.entries, error);
    if (result != LoadResult::kFailed)
    {
        g_Store.loaded = true;
        g_Store.path = path;
        g_Store.malformed = result == LoadResult::kMalformed;
    }
    return result;
}

// The user's preferences are never lost silently: a malformed file is
// renamed, and the caller told where it went, before a new one is written.
bool KeepMalformedFileAsideLocked(std::string* error)
{
    std::string keptPath;
    if (!SetPrefsFileAside(g_Store.path, keptPath, error))
        return false;
    g_Store.malformed = false;
    if (!keptPath.empty())
        SetPrefsError(error, "Preferences file '" + g_Store.path + "' was malformed; it was kept as '" + keptPath +
                                 "' and a new one was written");
    return true;
}
}  // namespace

namespace PlayerPrefs
{
std::string GetString(const std::string& key, const std::string& defaultValue, std::string* error)
{
    std::lock_guard<std::mutex> lock(g_Mutex);
    if (EnsureLoadedLocked(error) == LoadResult::kFailed)
        return defaultValue;
    auto found = g_Store.entries.find(key);
    return found != g_Store.entries.end() ? found->second : defaultValue;
}

bool SetString(const std::string& key, const std::string& value, std::string* error)
{
    std::lock_guard<std::mutex> lock(g_Mutex);
    // A store that cannot be read is left alone, so its entries are not lost.
    if (EnsureLoadedLocked(error) == LoadResult::kFailed)
        return false;
    PlayerPrefsEntries entries = g_Store.entries;
    entries[key] = value;
    const std::string bytes = EncodePlayerPrefs(entries);
    if (bytes.size() > kMaxPlayerPrefsFileSize)
    {
        SetPrefsError(error, "Preferences file '" + g_Store.path + "' would grow past " +
                                 std::to_string(kMaxPlayerPrefsFileSize) + " bytes; the value was not stored");
        return false;
    }
    if (g_Store.malformed && !KeepMalformedFileAsideLocked(error))
        return false;
    if (!ReplacePrefsFile(g_Store.path, bytes, error))
        return false;
    g_Store.entries = std::move(entries);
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
