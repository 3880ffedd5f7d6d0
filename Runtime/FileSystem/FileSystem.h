// FileSystem: the process's virtual file system. It owns the local and memory
// handlers, keeps the list of mounted handlers, picks the handler of a path
// and runs the operations that work across handlers. The mount list is
// guarded for loading threads that bind entries while other code mounts.
#pragma once

#include <cstdint>
#include <shared_mutex>
#include <string>

#include "Runtime/FileSystem/FileEntryInfo.h"

class FileSystemHandler;
class LocalFileSystemHandler;
class MemoryFileSystem;

class FileSystem
{
public:
    FileSystem();
    ~FileSystem();
    FileSystem(const FileSystem&) = delete;
    FileSystem& operator=(const FileSystem&) = delete;

    // The last-mounted handler that owns the path, else the local handler.
    FileSystemHandler* FindHandler(const char* path);

    // Null is ignored; duplicates are allowed and Unmount removes them all.
    void Mount(FileSystemHandler* handler);
    void Unmount(FileSystemHandler* handler);

    // Mounts the memory handler unless it is mounted, and returns it.
    MemoryFileSystem* MountMemoryFileSystem();
    // The memory handler, mounted or not.
    MemoryFileSystem* GetMemoryFileSystem() { return m_MemoryFileSystem; }
    LocalFileSystemHandler* GetLocalFileSystem() { return m_LocalFileSystem; }

    // A mounted handler's absolute path stays as it is; anything else is
    // made absolute by the local handler against the current directory.
    std::string ToAbsolute(const char* path);
    bool IsAbsolute(const char* path);

    // Creates every missing directory of the path; always true.
    bool CreateDirectoryRecursive(const char* path);
    bool Delete(const char* path, bool recursive);
    bool Enumerate(const char* path, FileEntryInfoList& list, bool recursive, uint32_t flags);

    // The current directory outlives the file system (shutdown clears it
    // after the file system is gone).
    static std::string GetCurrentDirectory();
    // Returns the previous value. A path that does not fit is refused
    // (logged) and the directory stays as it was.
    static std::string SetCurrentDirectory(const char* path);

    std::string GetApplicationContentsPath();
    std::string GetLastErrorString();

private:
    // The mounted handler, last mounted first, whose IsAbsolute holds.
    bool IsAbsoluteForMounted(const char* path);

    LocalFileSystemHandler* m_LocalFileSystem;
    MemoryFileSystem* m_MemoryFileSystem;
    DynamicArray<FileSystemHandler*> m_Mounted;
    std::shared_mutex m_MountLock;
};

void CreateFileSystem();
void DestroyFileSystem();
FileSystem* GetFileSystem();
