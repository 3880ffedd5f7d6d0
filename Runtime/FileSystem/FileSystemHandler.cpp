// The "cannot do that" answers of the handler interface.
#include "Runtime/FileSystem/FileSystemHandler.h"

#include <cstring>

// Gives handlers the fallback for operations they do not override: failure, zero or empty, with no
// change to the entry. The transfer operations also zero their count, so a caller that looks only
// at the count does not pick up a stale value. LastPathComponent is separate from these defaults
// and does real work on path text.
bool FileAccessorHandler::Open(FileEntry&, int32_t)
{
    return false;
}
bool FileAccessorHandler::ReadAt(FileEntry&, uint64_t, uint64_t, void*, uint64_t& count)
{
    count = 0;
    return false;
}
bool FileAccessorHandler::Read(FileEntry&, uint64_t, void*, uint64_t& count)
{
    count = 0;
    return false;
}
bool FileAccessorHandler::WriteAt(FileEntry&, uint64_t, uint64_t, const void*, uint64_t& count)
{
    count = 0;
    return false;
}
bool FileAccessorHandler::Write(FileEntry&, uint64_t, const void*, uint64_t& count)
{
    count = 0;
    return false;
}
bool FileAccessorHandler::Close(FileEntry&)
{
    return false;
}
bool FileAccessorHandler::Seek(FileEntry&, int64_t, int32_t)
{
    return false;
}
uint64_t FileAccessorHandler::Position(FileEntry&)
{
    return 0;
}
bool FileAccessorHandler::SetLength(FileEntry&, uint64_t)
{
    return false;
}
uint64_t FileAccessorHandler::Size(FileEntry&)
{
    return 0;
}

// Hands the text back unchanged. The path must not be null, since a string is built from it.
std::string FileSystemHandler::ToAbsolute(const char* path)
{
    return path;
}
// With this answer a mounted handler claims no absolute paths, so FileSystem::ToAbsolute passes
// over it and goes on to the next handler or the local one.
bool FileSystemHandler::IsAbsolute(const char*)
{
    return false;
}
void FileSystemHandler::ReleaseEntry(FileEntry&) {}
bool FileSystemHandler::GetParent(const char*, std::string&)
{
    return false;
}
const char* FileSystemHandler::GetLastComponent(const char*)
{
    return "";
}
bool FileSystemHandler::IsDirectory(FileEntry&)
{
    return false;
}
bool FileSystemHandler::IsSymLink(FileEntry&)
{
    return false;
}
FileDate FileSystemHandler::GetModificationDate(FileEntry&)
{
    return FileDate();
}
bool FileSystemHandler::IsLocked(FileEntry&)
{
    return false;
}
bool FileSystemHandler::SetFlags(FileEntry&, uint32_t, uint32_t)
{
    return false;
}
bool FileSystemHandler::CreateAsFile(FileEntry&)
{
    return false;
}
bool FileSystemHandler::CreateAsDirectory(FileEntry&)
{
    return false;
}
bool FileSystemHandler::Delete(FileEntry&, bool)
{
    return false;
}
bool FileSystemHandler::ForceDelete(FileEntry&)
{
    return false;
}
bool FileSystemHandler::ResolveSymLink(FileEntry&, FileEntry&)
{
    return false;
}
bool FileSystemHandler::Copy(FileEntry&, FileEntry&)
{
    return false;
}
bool FileSystemHandler::Move(FileEntry&, FileEntry&)
{
    return false;
}
bool FileSystemHandler::Enumerate(FileEntry&, FileEntryInfoList&, bool, uint32_t)
{
    return false;
}
bool FileSystemHandler::Exists(FileEntry&)
{
    return false;
}

const char* LastPathComponent(const char* path)
{
    // The backslash counts only when there is no '/' at all: "a\b" gives "b", but "a/b\c" gives
    // "b\c". A path ending in the separator gives an empty string. The result points into the
    // caller's text and lives only as long as that does.
    const char* slash = strrchr(path, '/');
    if (slash == nullptr)
        slash = strrchr(path, '\\');
    return slash != nullptr ? slash + 1 : path;
}
