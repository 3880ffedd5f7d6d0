// The local handler's file and path operations.
#include "Runtime/FileSystem/LocalFileSystemPosix.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

#include "Platform/Host/FileAttributes.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/FileSystem/FileCopy.h"
#include "Runtime/FileSystem/FileEntry.h"
#include "Runtime/FileSystem/FileSystem.h"
#include "Runtime/FileSystem/LocalDirectoryWalk.h"
#include "Runtime/Support/PathNames.h"

namespace
{
// Implements the handler interface with buffered C streams for data and POSIX calls for paths.
// Open stores a FILE pointer as the entry's handle; reads, writes, seeks and Close fetch it from
// there, and a null handle means the entry is not open. Size, SetLength and the path operations
// use the entry's path instead, so they work without an open stream, but Size does not see bytes
// still buffered in one. Errors of stream transfers are kept in the entry.
FILE* StreamOf(FileEntry& entry)
{
    return static_cast<FILE*>(entry.GetHandle());
}

// Read and write never truncate an existing file: a missing one is created
// without the truncating fallback a failed "r+" open would invite.
FILE* OpenReadWrite(const char* path)
{
    const int descriptor = open(path, O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (descriptor < 0)
        return nullptr;
    FILE* stream = fdopen(descriptor, "r+b");
    // fdopen takes over the descriptor only on success, so a failure must close it here.
    if (stream == nullptr)
        close(descriptor);
    return stream;
}

FILE* OpenStream(const char* path, int32_t permission)
{
    switch (permission)
    {
    case kFilePermissionRead:
        return fopen(path, "rbe");
    case kFilePermissionWrite:
        return fopen(path, "wbe");
    case kFilePermissionReadWrite:
        return OpenReadWrite(path);
    case kFilePermissionAppend:
    {
        FILE* stream = fopen(path, "abe");
        // Puts the position at the end right after opening, so Position reports 100 for an
        // existing file of 100 bytes. Writes in append mode go to the end whatever the position
        // is.
        if (stream != nullptr)
            fseeko(stream, 0, SEEK_END);
        return stream;
    }
    default:
        LogError(FormatString("Unknown permission %d when opening %s", permission, path).c_str(), __LINE__);
        return nullptr;
    }
}

bool FitsOffset(uint64_t value)
{
    // off_t is signed, so a larger value would turn negative in the cast that follows this check.
    return value <= static_cast<uint64_t>(std::numeric_limits<off_t>::max());
}

// Keeps the stream's error indicator in the entry; true when there is none.
bool NoteStreamError(FileEntry& entry, FILE* stream)
{
    // The indicator stays set until it is cleared, which is why the transfers call clearerr first;
    // otherwise an old error would fail a good transfer.
    const int error = ferror(stream);
    entry.SetLastError(error);
    return error == 0;
}
} // namespace

bool LocalFileSystemPosix::Open(FileEntry& entry, int32_t permission)
{
    FILE* stream = OpenStream(entry.GetPath(), permission);
    // Stored even when the open failed: the handle is then null and the entry is still bound to
    // this handler, so later reads and writes return false.
    entry.SetHandle(stream);
    entry.BindHandler(this);
    return stream != nullptr;
}

bool LocalFileSystemPosix::ReadAt(FileEntry& entry, uint64_t position, uint64_t size, void* buffer, uint64_t& count)
{
    count = 0;
    FILE* stream = StreamOf(entry);
    if (stream == nullptr)
        return false;
    // Reading from wherever a failed seek left the stream would hand back the
    // wrong bytes.
    if (!FitsOffset(position) || fseeko(stream, static_cast<off_t>(position), SEEK_SET) != 0)
    {
        entry.SetLastError(errno);
        return false;
    }
    clearerr(stream);
    count = fread(buffer, 1, size, stream);
    // A short read is still a success. Reading 20 bytes at position 90 of a 100-byte file gives
    // count 10 and true, and a position past the end gives count 0 and true.
    return NoteStreamError(entry, stream);
}

bool LocalFileSystemPosix::Read(FileEntry& entry, uint64_t size, void* buffer, uint64_t& count)
{
    count = 0;
    FILE* stream = StreamOf(entry);
    if (stream == nullptr)
        return false;
    clearerr(stream);
    count = fread(buffer, 1, size, stream);
    // Unlike ReadAt, a read that gets no bytes returns false, so a loop on Read ends at the end of
    // the file. A request for 0 bytes is false as well.
    return NoteStreamError(entry, stream) && count > 0;
}

bool LocalFileSystemPosix::WriteAt(FileEntry& entry, uint64_t position, uint64_t size, const void* buffer,
                                   uint64_t& count)
{
    count = 0;
    FILE* stream = StreamOf(entry);
    if (stream == nullptr)
        return false;
    if (!FitsOffset(position) || fseeko(stream, static_cast<off_t>(position), SEEK_SET) != 0)
    {
        entry.SetLastError(errno);
        return false;
    }
    // Write continues from the position just set, which also moves the stream for later sequential
    // calls.
    return Write(entry, size, buffer, count);
}

bool LocalFileSystemPosix::Write(FileEntry& entry, uint64_t size, const void* buffer, uint64_t& count)
{
    count = 0;
    FILE* stream = StreamOf(entry);
    if (stream == nullptr)
        return false;
    clearerr(stream);
    count = fwrite(buffer, 1, size, stream);
    // True means the stream took the bytes. They may still be in its buffer, so a failure to store
    // them can show up as late as Close.
    return NoteStreamError(entry, stream);
}

bool LocalFileSystemPosix::Close(FileEntry& entry)
{
    FILE* stream = StreamOf(entry);
    if (stream == nullptr)
        return true;
    // The handle is dropped before fclose because the stream is unusable afterwards even if fclose
    // fails. A second Close then finds null and returns true.
    entry.SetHandle(nullptr);
    entry.SetLastError(0);
    if (fclose(stream) == 0)
        return true;
    entry.SetLastError(errno);
    return false;
}

bool LocalFileSystemPosix::Seek(FileEntry& entry, int64_t offset, int32_t origin)
{
    FILE* stream = StreamOf(entry);
    if (stream == nullptr)
        return false;
    // An offset of -10 from the end of a 100-byte file lands on 90.
    const int whence = origin == kFileOriginCurrent ? SEEK_CUR : origin == kFileOriginEnd ? SEEK_END : SEEK_SET;
    return fseeko(stream, static_cast<off_t>(offset), whence) == 0;
}

uint64_t LocalFileSystemPosix::Position(FileEntry& entry)
{
    FILE* stream = StreamOf(entry);
    const off_t position = stream != nullptr ? ftello(stream) : 0;
    // ftello returns -1 on failure, which is reported as 0 and not as a huge unsigned number.
    return position > 0 ? static_cast<uint64_t>(position) : 0;
}

bool LocalFileSystemPosix::SetLength(FileEntry& entry, uint64_t size)
{
    // Bytes still buffered in an open stream would land past the new end.
    if (FILE* stream = StreamOf(entry))
        fflush(stream);
    // Works on the path, so the entry need not be open. Growing a file fills the new part with
    // zeros.
    return FitsOffset(size) && truncate(entry.GetPath(), static_cast<off_t>(size)) == 0;
}

uint64_t LocalFileSystemPosix::Size(FileEntry& entry)
{
    struct stat status;
    if (stat(entry.GetPath(), &status) != 0)
        return 0;
    return static_cast<uint64_t>(status.st_size);
}

bool LocalFileSystemPosix::OwnsPath(const char*)
{
    // Accepts any path, which suits the fallback role in FileSystem::FindHandler. If this handler
    // were mounted, it would hide the ones mounted before it.
    return true;
}

std::string LocalFileSystemPosix::ToAbsolute(const char* path)
{
    if (IsAbsolute(path))
        return path;
    // Uses the virtual current directory of FileSystem, not the working directory of the process.
    return PathJoin(FileSystem::GetCurrentDirectory(), path);
}

bool LocalFileSystemPosix::IsAbsolute(const char* path)
{
    // An empty path is relative. The path must not be null.
    return path[0] == '/';
}

void LocalFileSystemPosix::InitEntry(FileEntry& entry)
{
    entry.BindHandler(this);
}

const char* LocalFileSystemPosix::GetName()
{
    return "Local";
}

bool LocalFileSystemPosix::GetParent(const char* path, std::string& parent)
{
    std::string text(path);
    for (char& c : text)
    {
        if (c == '\\')
            c = '/';
    }
    // Trailing slashes go first, so that "a\b\" becomes "a/b" and its parent is "a".
    while (!text.empty() && text.back() == '/')
        text.pop_back();
    const size_t slash = text.rfind('/');
    // A bare name and "/" have no parent, and the output is left untouched. For "/a" the result is
    // true with an empty parent.
    if (slash == std::string::npos)
        return false;
    parent = text.substr(0, slash);
    return true;
}

const char* LocalFileSystemPosix::GetLastComponent(const char* path)
{
    return LastPathComponent(path);
}

bool LocalFileSystemPosix::IsDirectory(FileEntry& entry)
{
    struct stat status;
    return stat(entry.GetPath(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool LocalFileSystemPosix::IsSymLink(FileEntry& entry)
{
    struct stat status;
    return lstat(entry.GetPath(), &status) == 0 && S_ISLNK(status.st_mode);
}

FileDate LocalFileSystemPosix::GetModificationDate(FileEntry& entry)
{
    struct stat status;
    if (stat(entry.GetPath(), &status) != 0)
        return FileDate();
    return FileDate(static_cast<uint32_t>(status.st_mtime));
}

bool LocalFileSystemPosix::IsLocked(FileEntry& entry)
{
    return IsLocalPathLocked(entry.GetPath());
}

bool LocalFileSystemPosix::SetFlags(FileEntry& entry, uint32_t mask, uint32_t flags)
{
    return SetFileNoBackup(entry.GetPath(), mask, flags);
}

bool LocalFileSystemPosix::CreateAsFile(FileEntry& entry)
{
    // Mode "w" empties a file that already exists.
    FILE* stream = fopen(entry.GetPath(), "we");
    if (stream == nullptr)
        return false;
    fclose(stream);
    return true;
}

bool LocalFileSystemPosix::CreateAsDirectory(FileEntry& entry)
{
    // False when the directory exists or its parent is missing; it creates one level only.
    return mkdir(entry.GetPath(), 0755) == 0;
}

bool LocalFileSystemPosix::Delete(FileEntry& entry, bool recursive)
{
    return DeleteLocalPath(entry.GetPath(), recursive);
}

bool LocalFileSystemPosix::ForceDelete(FileEntry& entry)
{
    // The outcome of the deletion is dropped, so true does not mean that the item is gone.
    Delete(entry, true);
    return true;
}

bool LocalFileSystemPosix::ResolveSymLink(FileEntry& entry, FileEntry& target)
{
    if (!IsSymLink(entry))
    {
        target.Set(entry.GetPath());
        return true;
    }
    char buffer[1024];
    const ssize_t length = readlink(entry.GetPath(), buffer, sizeof(buffer));
    // readlink cuts a long target silently and adds no terminator. A completely filled buffer may
    // be a cut target and has no room for the terminator, so 1023 bytes is the longest accepted.
    if (length < 0 || static_cast<size_t>(length) >= sizeof(buffer))
        return false;
    buffer[length] = '\0';
    // Resolves one step only: the target may be a link itself.
    target.Set(buffer);
    return true;
}

bool LocalFileSystemPosix::Copy(FileEntry& source, FileEntry& destination)
{
    return CopyFileContents(source, destination);
}

bool LocalFileSystemPosix::Move(FileEntry& source, FileEntry& destination)
{
    // rename would resolve relative paths against the process's working directory, so both are
    // made absolute first. It replaces an existing destination file and fails across file systems.
    return rename(ToAbsolute(source.GetPath()).c_str(), ToAbsolute(destination.GetPath()).c_str()) == 0;
}

bool LocalFileSystemPosix::Enumerate(FileEntry& entry, FileEntryInfoList& list, bool recursive, uint32_t flags)
{
    return ListLocalDirectory(entry.GetPath(), list, recursive, flags);
}

bool LocalFileSystemPosix::Exists(FileEntry& entry)
{
    // Follows links, so a dangling link does not exist by this test although IsSymLink is true for
    // it.
    return access(entry.GetPath(), F_OK) == 0;
}
