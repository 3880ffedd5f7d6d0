// The archive redirect table and the binding of archive paths.
#include "Runtime/FileSystem/AssetBundleFileSystem.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <string_view>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StaticInitCleanup.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/FileSystem/FileEntry.h"
#include "Runtime/FileSystem/FileSystem.h"
#include "Runtime/FileSystem/LocalFileSystemHandler.h"
#include "Runtime/Support/PathNames.h"

namespace
{
// Keeps a table from relative archive paths to targets and resolves an entry by rewriting its path
// until another handler owns it. Changes to the table take m_Lock exclusively and lookups share
// it, so loading threads can resolve entries side by side. The first redirect mounts the handler
// in the FileSystem and removing the last one unmounts it. The single instance is created on
// demand and taken down by the static clean-ups.
const char kArchivePrefix[] = "archive:/";
// Nine characters: sizeof also counts the terminator, which must stay out of the prefix
// comparison.
constexpr size_t kArchivePrefixLength = sizeof(kArchivePrefix) - 1;

std::atomic<AssetBundleFileSystem*> g_AssetBundleFileSystem{nullptr};
std::mutex g_CreationMutex;

void CleanupAssetBundleFileSystem(void*)
{
    DestroyAssetBundleFileSystem();
}

// There is no init half, because the instance appears on first use; only the clean-up has work to
// do.
StaticInitCleanupEntry g_Cleanup(nullptr, CleanupAssetBundleFileSystem, 0);
} // namespace

size_t AssetBundleFileSystem::TextHash::operator()(const Text& text) const
{
    // The standard library has no hash for strings with a custom allocator, so the characters are
    // hashed through a view.
    return std::hash<std::string_view>()(std::string_view(text.data(), text.size()));
}

AssetBundleFileSystem::AssetBundleFileSystem() = default;
AssetBundleFileSystem::~AssetBundleFileSystem() = default;

const char* AssetBundleFileSystem::RelativePath(const char* path)
{
    return SkipPathPrefix(path, kArchivePrefix, kArchivePrefixLength, true);
}

void AssetBundleFileSystem::AddRedirect(const char* path, const char* target)
{
    if (path == nullptr || target == nullptr)
    {
        LogError("An archive redirect needs a path and a target", __LINE__);
        return;
    }
    const char* relative = RelativePath(path);
    // Tested on the relative path, so a bare "archive:/" is refused like an empty path.
    if (relative[0] == '\0' || strcmp(relative, "<>") == 0)
    {
        LogError(FormatString("\"%s\" cannot be redirected: its relative path is reserved", path).c_str(), __LINE__);
        return;
    }
    FileSystem* fileSystem = GetFileSystem();
    std::unique_lock<std::shared_mutex> lock(m_Lock);
    // Without a FileSystem the redirect is still stored and m_Mounted stays false, so a later
    // AddRedirect makes up for the mount.
    if (!m_Mounted && fileSystem != nullptr)
    {
        fileSystem->Mount(this);
        m_Mounted = true;
    }
    m_Redirects[Text(relative)] = Text(target);
}

void AssetBundleFileSystem::RemoveRedirect(const char* path)
{
    if (path == nullptr)
        return;
    std::unique_lock<std::shared_mutex> lock(m_Lock);
    m_Redirects.erase(Text(RelativePath(path)));
    FileSystem* fileSystem = GetFileSystem();
    // Removing a path that has no redirect erases nothing; the handler is unmounted only if it was
    // mounted and no redirect remains.
    if (m_Mounted && m_Redirects.empty() && fileSystem != nullptr)
    {
        fileSystem->Unmount(this);
        m_Mounted = false;
    }
}

bool AssetBundleFileSystem::OwnsPath(const char* path)
{
    return IsAbsolute(path);
}

bool AssetBundleFileSystem::IsAbsolute(const char* path)
{
    return strncmp(path, kArchivePrefix, kArchivePrefixLength) == 0;
}

std::string AssetBundleFileSystem::ToAbsolute(const char* path)
{
    return IsAbsolute(path) ? std::string(path) : PathJoin(kArchivePrefix, path);
}

bool AssetBundleFileSystem::FindTarget(const char* path, Text& target)
{
    std::shared_lock<std::shared_mutex> lock(m_Lock);
    auto found = m_Redirects.find(Text(RelativePath(path)));
    if (found == m_Redirects.end())
        return false;
    // Copied while the lock is held: once it is released, another thread may replace or erase the
    // table's string.
    target = found->second;
    return true;
}

void AssetBundleFileSystem::InitEntry(FileEntry& entry)
{
    FileSystem* fileSystem = GetFileSystem();
    if (fileSystem == nullptr)
    {
        entry.Unbind();
        return;
    }
    Text target;
    // With archive:/a leading to archive:/b and that to /data/b, the first step stores archive:/b,
    // which this handler still owns, and the second stores /data/b and passes the entry to that
    // path's handler. Eight steps are followed; a ninth redirect found at depth 8 is reported and
    // the entry unbound.
    for (int depth = 0; FindTarget(entry.GetPath(), target); ++depth)
    {
        if (depth == kMaxRedirectDepth)
        {
            LogError(FormatString("Archive redirects from %s go on past %d steps; is there a redirect cycle?",
                                  entry.GetPath(), kMaxRedirectDepth)
                         .c_str(),
                     __LINE__);
            entry.Unbind();
            return;
        }
        if (!entry.StorePath(target.c_str()))
        {
            LogPathTooLong(target.c_str(), __LINE__);
            entry.Unbind();
            return;
        }
        FileSystemHandler* owner = fileSystem->FindHandler(entry.GetPath());
        if (owner != this)
        {
            owner->InitEntry(entry);
            return;
        }
    }
    // Reached when the current path has no redirect, either at once or after some steps within the
    // archive.
    fileSystem->GetLocalFileSystem()->InitEntry(entry);
}

const char* AssetBundleFileSystem::GetName()
{
    return "ArchiveRedirect";
}

bool AssetBundleFileSystem::ForceDelete(FileEntry& entry)
{
    Delete(entry, true);
    return true;
}

AssetBundleFileSystem* GetAssetBundleFileSystem()
{
    AssetBundleFileSystem* instance = g_AssetBundleFileSystem.load();
    if (instance != nullptr)
        return instance;
    std::lock_guard<std::mutex> lock(g_CreationMutex);
    // Loaded again under the mutex: another thread may have created the instance since the first
    // check, and a second one would split the redirects.
    instance = g_AssetBundleFileSystem.load();
    if (instance == nullptr)
    {
        instance = LabelNewObject<AssetBundleFileSystem>(kMemFileId);
        g_AssetBundleFileSystem.store(instance);
    }
    return instance;
}

void DestroyAssetBundleFileSystem()
{
    std::lock_guard<std::mutex> lock(g_CreationMutex);
    // The pointer is cleared before the object goes, so a later GetAssetBundleFileSystem builds a
    // new instance instead of returning the deleted one.
    AssetBundleFileSystem* instance = g_AssetBundleFileSystem.exchange(nullptr);
    FileSystem* fileSystem = GetFileSystem();
    // A destroyed handler must not stay where path lookups find it.
    if (instance != nullptr && fileSystem != nullptr)
        fileSystem->Unmount(instance);
    LabelDeleteObject(instance, kMemFileId);
}
