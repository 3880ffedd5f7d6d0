// The file system singleton, its mount list, the operations across handlers
// and the process-wide current directory. The current directory is kept
// apart from the FileSystem object and guarded, since loading threads make
// paths absolute while the player changes it.
#include "Runtime/FileSystem/FileSystem.h"

#include <cstring>
#include <mutex>
#include <vector>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/FileSystem/FileEntry.h"
#include "Runtime/FileSystem/LocalFileSystemiPhone.h"
#include "Runtime/FileSystem/MemoryFileSystem.h"
#include "Runtime/Support/ArgumentChecks.h"
#include "Runtime/Support/PathNames.h"

namespace
{
// Chooses a handler for a path and runs the operations that span handlers. Lookups scan the mount
// list from its newest entry and fall back to the local handler, so a later mount shadows an
// earlier one that owns the same path. Lookups take the mount lock shared, changes to the list
// take it exclusively, and the current directory has a mutex of its own. GetFileSystem returns
// null before CreateFileSystem and after DestroyFileSystem, while the static current directory
// functions work at either time.
FileSystem* g_FileSystem = nullptr;
std::mutex g_CurrentDirectoryMutex;
char g_CurrentDirectory[kFilePathCapacity] = {};
}  // namespace

FileSystem::FileSystem()
    : m_LocalFileSystem(LabelNewObject<LocalFileSystemiPhone>(kMemFileId)),
      m_MemoryFileSystem(LabelNewObject<MemoryFileSystem>(kMemFileId, "mem:/")), m_Mounted(kMemFileId)
{
}

// Only the two handlers built by the constructor are deleted. Other mounted handlers still belong
// to whoever mounted them.
FileSystem::~FileSystem()
{
    LabelDeleteObject(m_MemoryFileSystem, kMemFileId);
    LabelDeleteObject(m_LocalFileSystem, kMemFileId);
}

FileSystemHandler* FileSystem::FindHandler(const char* path)
{
    // Even a null path yields a handler, so Enumerate can call through the result without a check.
    if (IsMissingPointer(path, "FileSystem::FindHandler"))
        return m_LocalFileSystem;
    std::shared_lock<std::shared_mutex> lock(m_MountLock);
    for (size_t i = m_Mounted.size(); i-- > 0;)
    {
        if (m_Mounted[i]->OwnsPath(path))
            return m_Mounted[i];
    }
    return m_LocalFileSystem;
}

void FileSystem::Mount(FileSystemHandler* handler)
{
    if (handler == nullptr)
        return;
    std::unique_lock<std::shared_mutex> lock(m_MountLock);
    m_Mounted.push_back(handler);
}

void FileSystem::Unmount(FileSystemHandler* handler)
{
    std::unique_lock<std::shared_mutex> lock(m_MountLock);
    // Compacts in place under the exclusive lock: kept handlers slide down in their old order,
    // which preserves the lookup priority. Removing B from A, B, C, B leaves kept at 2 and the
    // list A, C.
    size_t kept = 0;
    for (size_t i = 0; i < m_Mounted.size(); ++i)
    {
        if (m_Mounted[i] != handler)
            m_Mounted[kept++] = m_Mounted[i];
    }
    m_Mounted.resize_uninitialized(kept);
}

MemoryFileSystem* FileSystem::MountMemoryFileSystem()
{
    // The search and the append share one exclusive lock, so two threads calling at once cannot
    // both add the handler.
    std::unique_lock<std::shared_mutex> lock(m_MountLock);
    for (FileSystemHandler* mounted : m_Mounted)
    {
        if (mounted == m_MemoryFileSystem)
            return m_MemoryFileSystem;
    }
    m_Mounted.push_back(m_MemoryFileSystem);
    return m_MemoryFileSystem;
}

bool FileSystem::IsAbsoluteForMounted(const char* path)
{
    std::shared_lock<std::shared_mutex> lock(m_MountLock);
    for (size_t i = m_Mounted.size(); i-- > 0;)
    {
        if (m_Mounted[i]->IsAbsolute(path))
            return true;
    }
    return false;
}

bool FileSystem::IsAbsolute(const char* path)
{
    if (IsMissingPointer(path, "FileSystem::IsAbsolute"))
        return false;
    return IsAbsoluteForMounted(path) || m_LocalFileSystem->IsAbsolute(path);
}

std::string FileSystem::ToAbsolute(const char* path)
{
    if (IsMissingPointer(path, "FileSystem::ToAbsolute"))
        return std::string();
    if (IsAbsoluteForMounted(path))
        return path;
    // The mount lock is already released here, so it is not held while the local handler takes the
    // current directory mutex.
    return m_LocalFileSystem->ToAbsolute(path);
}

bool FileSystem::CreateDirectoryRecursive(const char* path)
{
    if (IsMissingPointer(path, "FileSystem::CreateDirectoryRecursive"))
        return true;
    std::vector<std::string> components = SplitTextAt(path, strlen(path), '/');
    if (IsAbsolute(path))
    {
        // Tries the full path first, which is enough when only the last directory is missing.
        // Otherwise "/a/b" is built up as "/", "/a", "/a/b".
        FileEntry whole(path);
        if (whole.CreateAsDirectory())
            return true;
        components.insert(components.begin(), "/");
    }
    std::string built;
    for (const std::string& component : components)
    {
        if (!built.empty() && built.back() != '/')
            built += '/';
        built += component;
        FileEntry entry(built.c_str());
        // The result is ignored because creating a level that already exists fails, and the walk
        // must still go on to the deeper ones.
        entry.CreateAsDirectory();
    }
    return true;
}

bool FileSystem::Delete(const char* path, bool recursive)
{
    FileEntry entry(path);
    return entry.Delete(recursive);
}

bool FileSystem::Enumerate(const char* path, FileEntryInfoList& list, bool recursive, uint32_t flags)
{
    // The listing keeps the caller's separators, so the entry is bound
    // without the conversion FileEntry::Set does.
    FileEntry entry;
    if (IsMissingPointer(path, "FileSystem::Enumerate"))
        return false;
    if (!entry.StorePath(path))
    {
        LogPathTooLong(path, __LINE__);
        return false;
    }
    FindHandler(path)->InitEntry(entry);
    return entry.GetHandler() != nullptr && entry.GetHandler()->Enumerate(entry, list, recursive, flags);
}

std::string FileSystem::GetApplicationContentsPath()
{
    return m_LocalFileSystem->GetApplicationContentsPath();
}

std::string FileSystem::GetLastErrorString()
{
    return m_LocalFileSystem->GetLastErrorString();
}

void CreateFileSystem()
{
    if (g_FileSystem == nullptr)
        g_FileSystem = LabelNewObject<FileSystem>(kMemFileId);
}

void DestroyFileSystem()
{
    LabelDeleteObject(g_FileSystem, kMemFileId);
    // Clearing the pointer lets a later CreateFileSystem build a new object.
    g_FileSystem = nullptr;
}

FileSystem* GetFileSystem()
{
    return g_FileSystem;
}

std::string FileSystem::GetCurrentDirectory()
{
    std::lock_guard<std::mutex> lock(g_CurrentDirectoryMutex);
    return g_CurrentDirectory;
}

std::string FileSystem::SetCurrentDirectory(const char* path)
{
    std::lock_guard<std::mutex> lock(g_CurrentDirectoryMutex);
    std::string previous = g_CurrentDirectory;
    const size_t length = path != nullptr ? strlen(path) : 0;
    if (length > kMaxFilePathLength)
        LogPathTooLong(path, __LINE__);
    else
        memcpy(g_CurrentDirectory, path != nullptr ? path : "", length + 1);
    return previous;
}
