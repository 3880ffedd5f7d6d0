// FileEntry: a path bound to the handler that serves it. Entries live on the
// stack and allocate nothing; the open-file handle belongs to the accessor
// handler while a file is open through the entry.
#pragma once

#include <cstdint>

#include "Runtime/FileSystem/FileEntryInfo.h"

class FileSystemHandler;
class FileAccessorHandler;

class FileEntry
{
public:
    FileEntry() = default;
    explicit FileEntry(const char* path);
    // Copies the path and the handlers (not the handle or the error) and lets
    // the handler bind the copy again.
    FileEntry(const FileEntry& other);
    FileEntry& operator=(const FileEntry& other);
    ~FileEntry();

    // Binds the entry to a path: the owner is chosen on the path as given,
    // the stored path has '/' separators. A path that does not fit, or a
    // missing file system, is refused (logged) and leaves the entry empty.
    void Set(const char* path);

    const char* GetPath() const { return m_Path; }
    const char* GetLastComponent() const;

    // Each answers false (or 0) when the entry has no handler.
    bool IsDirectory();
    bool Exists();
    bool DirectoryExists();
    bool IsLocked();
    bool CreateAsFile();
    bool CreateAsDirectory();
    bool SetFlags(uint32_t mask, uint32_t flags);
    // Unmounts the memory handler when the delete leaves it empty.
    bool Delete(bool recursive);
    uint64_t Size();

    // The handlers' side of the entry.
    FileSystemHandler* GetHandler() const { return m_Handler; }
    FileAccessorHandler* GetAccessorHandler() const { return m_AccessorHandler; }
    void BindHandler(FileSystemHandler* handler);
    void Unbind();
    // Replaces the path text without converting separators; false (entry
    // unchanged) when it does not fit.
    bool StorePath(const char* path);
    void* GetHandle() const { return m_Handle; }
    void SetHandle(void* handle) { m_Handle = handle; }
    int32_t GetLastError() const { return m_LastError; }
    void SetLastError(int32_t error) { m_LastError = error; }

private:
    void CopyFrom(const FileEntry& other);

    char m_Path[kFilePathCapacity] = {};
    FileSystemHandler* m_Handler = nullptr;
    FileAccessorHandler* m_AccessorHandler = nullptr;
    void* m_Handle = nullptr;
    int32_t m_LastError = 0;
};

// Logs that a path is too long for an entry; the shared wording of refusals.
void LogPathTooLong(const char* path, int line);
