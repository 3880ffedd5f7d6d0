#include "Runtime/AssetBundles/DiskCache.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "Platform/Host/StandardPaths.h"
#include "Runtime/FileSystem/FileFunctions.h"

namespace
{
constexpr const char* kInfoFileName = "__info";
constexpr const char* kCacheFolderName = "Cache";
constexpr int kInfoMarker = -1;
constexpr size_t kMaxInfoPaths = 100000;

std::string InfoPath(const std::string& folderPath) { return folderPath + "/" + kInfoFileName; }

uint64_t FolderBytes(const std::filesystem::path& folder)
{
    std::error_code error;
    uint64_t bytes = 0;
    for (std::filesystem::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file(error))
            bytes += it->file_size(error);
    return bytes;
}
}  // namespace

DiskCache::DiskCache(const std::string& rootPath, uint64_t capacity) : m_RootPath(rootPath), m_Capacity(capacity) {}

std::string DiskCache::GetFolderPath(const std::string& name, bool create)
{
    Mutex::AutoLock lock(m_Lock);
    const std::string path = m_RootPath + "/" + name;
    if (!IsDirectoryCreated(path.c_str()))
    {
        if (!create)
            return std::string();
        std::error_code error;
        std::filesystem::create_directories(path, error);
        if (error || !IsDirectoryCreated(path.c_str()))
            return std::string();
    }
    m_UsedFolders.emplace(path, std::time(nullptr));
    return path;
}

uint64_t DiskCache::UsedBytes() const { return FolderBytes(m_RootPath); }

bool DiskCache::Reserve(uint64_t bytes)
{
    Mutex::AutoLock lock(m_Lock);
    if (bytes > m_Capacity)
        return false;
    uint64_t used = UsedBytes();
    if (used + bytes <= m_Capacity)
        return true;
    std::multimap<time_t, std::string> candidates;
    std::error_code error;
    for (std::filesystem::directory_iterator it(m_RootPath, error), end; !error && it != end; it.increment(error))
    {
        const std::string folder = it->path().string();
        if (!it->is_directory(error) || m_UsedFolders.count(folder) != 0)
            continue;
        time_t time = 0;
        std::vector<std::string> paths;
        ReadCacheFolderInfo(folder, &time, paths);
        candidates.emplace(time, folder);
    }
    for (const auto& [time, folder] : candidates)
    {
        if (used + bytes <= m_Capacity)
            break;
        const uint64_t freed = FolderBytes(folder);
        if (DeletePathRecursive(folder.c_str()))
            used -= std::min(used, freed);
    }
    return used + bytes <= m_Capacity;
}

void DiskCache::TouchFolder(const std::string& folderPath, time_t time)
{
    Mutex::AutoLock lock(m_Lock);
    m_UsedFolders[folderPath] = time;
}

DiskCache& GetDiskCache()
{
    static Mutex creation;
    static std::unique_ptr<DiskCache> cache;
    Mutex::AutoLock lock(creation);
    if (!cache)
        cache =
            std::make_unique<DiskCache>(GetCachesFolderPath() + "/" + kCacheFolderName, DiskCache::kDefaultCapacity);
    return *cache;
}

bool ReadCacheFolderInfo(const std::string& folderPath, time_t* time, std::vector<std::string>& paths)
{
    paths.clear();
    std::string text;
    if (!ReadStringFromFile(text, InfoPath(folderPath).c_str()))
        return false;
    std::istringstream in(text);
    long long marker = 0;
    long long stamp = 0;
    long long count = 0;
    if (!(in >> marker >> stamp >> count) || marker != kInfoMarker || count < 0 ||
        static_cast<size_t>(count) > kMaxInfoPaths)
        return false;
    std::string line;
    std::getline(in, line);
    for (long long i = 0; i < count; ++i)
    {
        if (!std::getline(in, line))
        {
            paths.clear();
            return false;
        }
        paths.push_back(line);
    }
    if (time != nullptr)
        *time = static_cast<time_t>(stamp);
    return true;
}

bool WriteCacheFolderInfo(const std::string& folderPath, const std::vector<std::string>& paths, time_t time)
{
    std::ostringstream out;
    out << kInfoMarker << "\n" << static_cast<long long>(time) << "\n" << paths.size() << "\n";
    for (const std::string& path : paths)
        out << path << "\n";
    const std::string text = out.str();
    return WriteBytesToFile(text.data(), text.size(), InfoPath(folderPath).c_str());
}

bool WriteCacheFolderInfoNow(const std::string& folderPath, const std::vector<std::string>& paths)
{
    return WriteCacheFolderInfo(folderPath, paths, std::time(nullptr));
}
