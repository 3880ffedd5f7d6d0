// PlayerPrefs over one file: every read loads the file, every write replaces
// it through a temporary file and a rename, so a crash never leaves half a
// file behind.
#include "Platform/Host/PlayerPrefs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "Platform/Host/PlayerPrefsFormat.h"

namespace
{
std::mutex g_Mutex;
std::string g_StorePathOverride;

void SetError(std::string* error, const std::string& text)
{
    if (error != nullptr)
        *error = text;
}

std::string SystemError(const std::string& what, const std::string& path)
{
    return what + " '" + path + "': " + strerror(errno);
}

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

enum class LoadResult
{
    kLoaded,
    kMalformed,
    kFailed,
};

// A missing file is an empty store, not an error.
LoadResult LoadLocked(const std::string& path, PlayerPrefsEntries& entries, std::string* error)
{
    entries.clear();
    if (path.empty())
    {
        SetError(error, "No preferences folder: neither XDG_CONFIG_HOME nor HOME is set");
        return LoadResult::kFailed;
    }
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
    {
        if (errno == ENOENT)
            return LoadResult::kLoaded;
        SetError(error, SystemError("Could not open preferences file", path));
        return LoadResult::kFailed;
    }
    std::string bytes;
    char buffer[4096];
    ssize_t count;
    while ((count = read(fd, buffer, sizeof(buffer))) != 0)
    {
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
        {
            SetError(error, SystemError("Could not read preferences file", path));
            close(fd);
            return LoadResult::kFailed;
        }
        bytes.append(buffer, static_cast<size_t>(count));
    }
    close(fd);
    if (!DecodePlayerPrefs(bytes, entries))
    {
        SetError(error, "Preferences file '" + path + "' is malformed; it reads as empty");
        return LoadResult::kMalformed;
    }
    return LoadResult::kLoaded;
}

// Creates the missing folders above the file, private to the user.
bool MakeParentFolders(const std::string& path, std::string* error)
{
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
    {
        std::string folder = path.substr(0, slash);
        if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        {
            SetError(error, SystemError("Could not create preferences folder", folder));
            return false;
        }
    }
    return true;
}

bool WriteAll(int fd, const std::string& bytes)
{
    size_t written = 0;
    while (written < bytes.size())
    {
        ssize_t count = write(fd, bytes.data() + written, bytes.size() - written);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        written += static_cast<size_t>(count);
    }
    return true;
}

// mkstemp creates the file with mode 0600, whatever the umask.
bool ReplaceFileLocked(const std::string& path, const std::string& bytes, std::string* error)
{
    if (!MakeParentFolders(path, error))
        return false;
    std::string temporaryPath = path + ".XXXXXX";
    int fd = mkstemp(temporaryPath.data());
    if (fd < 0)
    {
        SetError(error, SystemError("Could not create temporary preferences file", temporaryPath));
        return false;
    }
    bool written = WriteAll(fd, bytes) && fsync(fd) == 0;
    if (!written)
        SetError(error, SystemError("Could not write preferences file", temporaryPath));
    if (close(fd) != 0 && written)
    {
        written = false;
        SetError(error, SystemError("Could not write preferences file", temporaryPath));
    }
    if (written && rename(temporaryPath.c_str(), path.c_str()) != 0)
    {
        written = false;
        SetError(error, SystemError("Could not replace preferences file", path));
    }
    if (!written)
        unlink(temporaryPath.c_str());
    return written;
}
}

namespace PlayerPrefs
{
std::string GetString(const std::string& key, const std::string& defaultValue, std::string* error)
{
    std::lock_guard<std::mutex> lock(g_Mutex);
    PlayerPrefsEntries entries;
    LoadLocked(StorePathLocked(), entries, error);
    auto found = entries.find(key);
    return found != entries.end() ? found->second : defaultValue;
}

bool SetString(const std::string& key, const std::string& value, std::string* error)
{
    std::lock_guard<std::mutex> lock(g_Mutex);
    std::string path = StorePathLocked();
    PlayerPrefsEntries entries;
    // A store that cannot be read is left alone, so its other entries are not
    // lost; a malformed one reads as empty anyway and is replaced.
    if (LoadLocked(path, entries, error) == LoadResult::kFailed)
        return false;
    entries[key] = value;
    return ReplaceFileLocked(path, EncodePlayerPrefs(entries), error);
}

void SetStorePath(const std::string& path)
{
    std::lock_guard<std::mutex> lock(g_Mutex);
    g_StorePathOverride = path;
}

std::string GetStorePath()
{
    std::lock_guard<std::mutex> lock(g_Mutex);
    return StorePathLocked();
}
}
