// DiskCache: the engine's cache of downloaded and generated files, one
// folder per item under "Cache" in the caches folder. Each folder keeps an
// "__info" record of its files and the time of its last use; space is made
// by evicting folders not used by this run, oldest first.
#pragma once

#include <cstdint>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "Runtime/Core/Mutex.h"

class DiskCache
{
public:
    static constexpr uint64_t kDefaultCapacity = 4ull * 1024 * 1024 * 1024;

    DiskCache(const std::string& rootPath, uint64_t capacity);

    // The folder's path, created when missing and `create` is set; empty
    // when it cannot be created.
    std::string GetFolderPath(const std::string& name, bool create);
    // True when at least `bytes` are free after evicting unused folders.
    bool Reserve(uint64_t bytes);
    void TouchFolder(const std::string& folderPath, time_t time);

    const std::string& GetRootPath() const { return m_RootPath; }
    uint64_t GetCapacity() const { return m_Capacity; }

private:
    uint64_t UsedBytes() const;

    std::string m_RootPath;
    uint64_t m_Capacity;
    // Folders this run made or used, with their last use: never evicted.
    std::map<std::string, time_t> m_UsedFolders;
    Mutex m_Lock;
};

// The current cache, made on first use under the caches folder.
DiskCache& GetDiskCache();

// The "__info" record: -1, the time, the number of paths, then the paths,
// one a line. False when it is missing or does not parse.
bool ReadCacheFolderInfo(const std::string& folderPath, time_t* time, std::vector<std::string>& paths);
bool WriteCacheFolderInfo(const std::string& folderPath, const std::vector<std::string>& paths, time_t time);
bool WriteCacheFolderInfoNow(const std::string& folderPath, const std::vector<std::string>& paths);
