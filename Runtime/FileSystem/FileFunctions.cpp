// Whole-file and path functions over temporary entries.
#include "Runtime/FileSystem/FileFunctions.h"

#include "Runtime/Core/ConsoleOutput.h"
#include "Runtime/FileSystem/FileAccessor.h"
#include "Runtime/FileSystem/FileSystem.h"
#include "Runtime/FileSystem/FileSystemHandler.h"
#include "Runtime/Support/ArgumentChecks.h"

namespace
{
// Absolute paths need the file system; without one nothing exists.
std::string AbsoluteOrEmpty(const char* path)
{
    FileSystem* fileSystem = GetFileSystem();
    return fileSystem != nullptr ? fileSystem->ToAbsolute(path) : std::string();
}
} // namespace

bool IsDirectoryCreated(const char* path)
{
    // The absolute string is a temporary that ends with this statement; that is enough, since the
    // entry keeps its own copy of the text.
    FileEntry entry(AbsoluteOrEmpty(path).c_str());
    return entry.DirectoryExists();
}

bool IsFileCreated(const char* path)
{
    FileEntry entry(AbsoluteOrEmpty(path).c_str());
    // Exists is needed as well, because IsDirectory also answers false for an entry without a
    // handler.
    return entry.Exists() && !entry.IsDirectory();
}

bool IsAbsoluteFilePath(const char* path)
{
    FileSystem* fileSystem = GetFileSystem();
    return fileSystem != nullptr && fileSystem->IsAbsolute(path);
}

std::string ToAbsolutePath(const char* path)
{
    return AbsoluteOrEmpty(path);
}

bool GetFolderContentsAtPath(const char* path, FilePathSet& paths)
{
    FileSystem* fileSystem = GetFileSystem();
    FileEntryInfoList list(kMemDynamicArrayId);
    // Filter 0 keeps hidden items. The set keeps what it already held and stores a path it already
    // has only once.
    if (fileSystem != nullptr && fileSystem->Enumerate(path, list, false, 0))
    {
        for (const FileEntryInfo& info : list)
            paths.insert(info.path);
    }
    return true;
}

bool ReadStringFromFile(std::string& text, const char* path)
{
    FileEntry entry(path);
    const uint64_t size = entry.Size();
    FileAccessor accessor;
    if (!accessor.Open(entry, kFilePermissionRead))
        return false;
    // Sized before the read so that the bytes land directly in the string's own storage.
    text.assign(size, '\0');
    uint64_t count = 0;
    // An empty file skips the read, and count stays 0, which equals size and gives success. For a
    // size of 10 with 7 bytes read, the counts differ and the text is cleared.
    const bool read = size == 0 || accessor.Read(size, text.data(), count);
    accessor.Close();
    if (read && count == size)
        return true;
    text.clear();
    return false;
}

bool WriteBytesToFile(const void* data, uint64_t size, const char* path)
{
    // Checked before the open, which would already empty the file.
    if (IsMissingBytes(data, size, "WriteBytesToFile"))
        return false;
    FileEntry entry(path);
    FileAccessor accessor;
    if (!accessor.Open(entry, kFilePermissionWrite))
        return false;
    uint64_t count = 0;
    const bool written = accessor.Write(size, data, count) && count == size;
    // Close is called first so that it also runs after a failed write; a failed close turns a full
    // write into false.
    return accessor.Close() && written;
}

bool ReadFromFile(const char* path, void* buffer, uint64_t position, uint64_t size)
{
    FileEntry entry(path);
    FileAccessor accessor;
    if (!accessor.Open(entry, kFilePermissionRead))
        return false;
    uint64_t count = 0;
    // A range that runs past the end of the file gives a smaller count and so false, though part
    // of the buffer may have been filled by then.
    const bool read = accessor.ReadAt(position, size, buffer, count) && count == size;
    return accessor.Close() && read;
}

uint64_t GetFileLength(const char* path)
{
    // No accessor is opened; the size comes from the handler through the entry.
    FileEntry entry(path);
    return entry.Size();
}

bool DeletePathRecursive(const char* path)
{
    FileSystem* fileSystem = GetFileSystem();
    return fileSystem != nullptr && fileSystem->Delete(path, true);
}

bool CreateDirectoryAtPath(const char* path)
{
    // A file of that name is a failure, while a directory already there counts as success and
    // nothing is created. The file test comes first, before any attempt to create.
    if (IsFileCreated(path))
        return false;
    if (IsDirectoryCreated(path))
        return true;
    FileEntry entry(path);
    if (entry.CreateAsDirectory())
        return true;
    FileSystem* fileSystem = GetFileSystem();
    // The strings made in this call live until it returns, so the c_str() pointers stay valid
    // while the line is printed.
    PrintConsole("CreateDirectory '%s' failed: %s\n", ToAbsolutePath(path).c_str(),
                 fileSystem != nullptr ? fileSystem->GetLastErrorString().c_str() : "");
    return false;
}

bool SetFileFlags(const char* path, uint32_t mask, uint32_t flags)
{
    FileEntry entry(path);
    // An entry that could not be bound answers false, so a refused path and a handler's refusal
    // look alike to the caller.
    return entry.SetFlags(mask, flags);
}

bool IsPathLocked(const char* path)
{
    FileEntry entry(path);
    return entry.IsLocked();
}

void SetCurrentDirectoryPath(const char* path)
{
    FileSystem::SetCurrentDirectory(path);
}

void ResetCurrentDirectory()
{
    FileSystem::SetCurrentDirectory("");
}
