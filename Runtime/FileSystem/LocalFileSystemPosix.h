// LocalFileSystemPosix: the handler of the device's own files, over standard
// I/O streams and POSIX calls. Path operations use the entry's path as given
// (relative to the process's working directory). Walks below a directory
// never follow symbolic links.
#pragma once

#include "Runtime/FileSystem/LocalFileSystemHandler.h"

class LocalFileSystemPosix : public LocalFileSystemHandler
{
public:
    bool Open(FileEntry& entry, int32_t permission) override;
    bool ReadAt(FileEntry& entry, uint64_t position, uint64_t size, void* buffer, uint64_t& count) override;
    // Reading nothing (at the end of the file) is a failure here.
    bool Read(FileEntry& entry, uint64_t size, void* buffer, uint64_t& count) override;
    bool WriteAt(FileEntry& entry, uint64_t position, uint64_t size, const void* buffer, uint64_t& count) override;
    bool Write(FileEntry& entry, uint64_t size, const void* buffer, uint64_t& count) override;
    bool Close(FileEntry& entry) override;
    bool Seek(FileEntry& entry, int64_t offset, int32_t origin) override;
    uint64_t Position(FileEntry& entry) override;
    bool SetLength(FileEntry& entry, uint64_t size) override;
    uint64_t Size(FileEntry& entry) override;

    bool OwnsPath(const char* path) override;
    std::string ToAbsolute(const char* path) override;
    bool IsAbsolute(const char* path) override;
    void InitEntry(FileEntry& entry) override;
    const char* GetName() override;
    bool GetParent(const char* path, std::string& parent) override;
    const char* GetLastComponent(const char* path) override;
    bool IsDirectory(FileEntry& entry) override;
    bool IsSymLink(FileEntry& entry) override;
    FileDate GetModificationDate(FileEntry& entry) override;
    bool IsLocked(FileEntry& entry) override;
    bool SetFlags(FileEntry& entry, uint32_t mask, uint32_t flags) override;
    // Creates an empty file, truncating an existing one.
    bool CreateAsFile(FileEntry& entry) override;
    bool CreateAsDirectory(FileEntry& entry) override;
    // A symbolic link is unlinked, never followed.
    bool Delete(FileEntry& entry, bool recursive) override;
    bool ForceDelete(FileEntry& entry) override;
    bool ResolveSymLink(FileEntry& entry, FileEntry& target) override;
    bool Copy(FileEntry& source, FileEntry& destination) override;
    bool Move(FileEntry& source, FileEntry& destination) override;
    bool Enumerate(FileEntry& entry, FileEntryInfoList& list, bool recursive, uint32_t flags) override;
    bool Exists(FileEntry& entry) override;
};
