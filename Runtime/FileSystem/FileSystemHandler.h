// The handler interface of the virtual file system: the data operations on an
// open entry (FileAccessorHandler) and the operations on paths
// (FileSystemHandler). Every operation has a "cannot do that" default (false,
// 0, empty), so a handler states only what it really does.
#pragma once

#include <cstdint>
#include <string>

#include "Runtime/FileSystem/FileEntryInfo.h"

class FileEntry;

enum FilePermission : int32_t
{
    kFilePermissionRead = 0,
    // Creates or truncates.
    kFilePermissionWrite = 1,
    // Creates a missing file, keeps an existing one.
    kFilePermissionReadWrite = 2,
    // Creates a missing file; the position starts at the end.
    kFilePermissionAppend = 3,
};

// Any other origin counts from the start.
enum FileOrigin : int32_t
{
    kFileOriginBegin = 1,
    kFileOriginCurrent = 2,
    kFileOriginEnd = 3,
};

class FileAccessorHandler
{
public:
    virtual ~FileAccessorHandler() = default;

    // On success the handler stores its handle in the entry and binds the
    // entry to itself.
    virtual bool Open(FileEntry& entry, int32_t permission);
    virtual bool ReadAt(FileEntry& entry, uint64_t position, uint64_t size, void* buffer, uint64_t& count);
    virtual bool Read(FileEntry& entry, uint64_t size, void* buffer, uint64_t& count);
    virtual bool WriteAt(FileEntry& entry, uint64_t position, uint64_t size, const void* buffer, uint64_t& count);
    virtual bool Write(FileEntry& entry, uint64_t size, const void* buffer, uint64_t& count);
    virtual bool Close(FileEntry& entry);
    virtual bool Seek(FileEntry& entry, int64_t offset, int32_t origin);
    virtual uint64_t Position(FileEntry& entry);
    virtual bool SetLength(FileEntry& entry, uint64_t size);
    // 0 when the size cannot be found.
    virtual uint64_t Size(FileEntry& entry);
};

class FileSystemHandler : public FileAccessorHandler
{
public:
    // The basis of handler selection.
    virtual bool OwnsPath(const char* path) = 0;
    virtual std::string ToAbsolute(const char* path);
    virtual bool IsAbsolute(const char* path);
    // Binds the entry; a redirecting handler may rewrite the path and hand
    // the entry to another handler.
    virtual void InitEntry(FileEntry& entry) = 0;
    virtual void ReleaseEntry(FileEntry& entry);
    virtual const char* GetName() = 0;
    // Writes the parent to the second argument; true when there is one.
    virtual bool GetParent(const char* path, std::string& parent);
    virtual const char* GetLastComponent(const char* path);
    virtual bool IsDirectory(FileEntry& entry);
    virtual bool IsSymLink(FileEntry& entry);
    virtual FileDate GetModificationDate(FileEntry& entry);
    // The file, or a file inside the directory, is locked by another holder.
    virtual bool IsLocked(FileEntry& entry);
    virtual bool SetFlags(FileEntry& entry, uint32_t mask, uint32_t flags);
    virtual bool CreateAsFile(FileEntry& entry);
    virtual bool CreateAsDirectory(FileEntry& entry);
    // A directory with content only when recursive.
    virtual bool Delete(FileEntry& entry, bool recursive);
    virtual bool ForceDelete(FileEntry& entry);
    virtual bool ResolveSymLink(FileEntry& entry, FileEntry& target);
    // Both entries belong to this handler.
    virtual bool Copy(FileEntry& source, FileEntry& destination);
    virtual bool Move(FileEntry& source, FileEntry& destination);
    // Appends the records the filter keeps; false when the directory cannot
    // be listed.
    virtual bool Enumerate(FileEntry& entry, FileEntryInfoList& list, bool recursive, uint32_t flags);
    virtual bool Exists(FileEntry& entry);
};

// The part after the last '/', else after the last '\', else the whole path.
const char* LastPathComponent(const char* path);
