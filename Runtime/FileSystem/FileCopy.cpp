// Whole-file and whole-tree copies and moves over the handlers.
#include "Runtime/FileSystem/FileCopy.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <unistd.h>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/FileSystem/FileAccessor.h"
#include "Runtime/FileSystem/FileSystem.h"
#include "Runtime/FileSystem/LocalFileSystemHandler.h"
#include "Runtime/FileSystem/MemoryFileSystem.h"
#include "Runtime/Support/PathNames.h"

namespace
{
// Copies and moves files and trees by building the full copy under a temporary name and only then
// touching the destination. CopyFileOrDirectory checks the pair of entries, CopyTree walks the
// source, and ReplaceWithTemporary deletes the old destination and renames or copies the temporary
// into its place. Single files go through the handler's own copy or are streamed by
// CopyFileContents over two accessors. MoveFileOrDirectory tries a rename first and falls back on
// copy and delete.
constexpr uint64_t kCopyChunkSize = 65536;

// Shared by all threads, hence atomic: two copies running at once draw different numbers, and the
// process id in the name separates processes.
std::atomic<unsigned> g_TemporaryCounter{0};

bool SameHandlers(const FileEntry& a, const FileEntry& b)
{
    // An entry holds its two handlers separately, so both must match before one handler may be
    // given the pair.
    return a.GetHandler() == b.GetHandler() && a.GetAccessorHandler() == b.GetAccessorHandler();
}

// The real location of a local path whose tail may not exist yet: the
// longest existing head is resolved (links included) and the rest appended.
std::string ResolveLocalPath(const char* path)
{
    // Starting a relative path at "." gives the loop a head that exists: when nothing else does,
    // it shrinks to the current directory.
    std::string head = path[0] == '/' ? std::string(path) : PathJoin(".", path);
    std::string tail;
    while (!head.empty())
    {
        if (char* resolved = realpath(head.c_str(), nullptr))
        {
            std::string result(resolved);
            free(resolved);
            // The tail begins with '/', so a head that resolves to "/" is dropped: "/" and "/x"
            // give "/x", not "//x".
            return result == "/" && !tail.empty() ? tail : result + tail;
        }
        const size_t slash = head.rfind('/');
        if (slash == std::string::npos)
            return path;
        // Moves the last component, slash included, from head to tail. If only /data exists and
        // links to /mnt/d, "/data/new/a" passes through the tails "/a" and "/new/a" and ends as
        // "/mnt/d/new/a".
        tail.insert(0, head, slash, std::string::npos);
        head.erase(slash);
    }
    // Reached when an absolute path has lost all its components without a match; the tail is then
    // the whole path.
    return tail;
}

// An empty root contains everything.
bool IsSameOrBelow(const std::string& path, const std::string& root)
{
    if (root.empty())
        return true;
    // A shared prefix is not enough, it must end at a component: with root "/a/b", "/a/b/c" is
    // below but "/a/bc" is not. A root that ends in '/' has its boundary already.
    return path.compare(0, root.size(), root) == 0 &&
           (path.size() == root.size() || path[root.size()] == '/' || root.back() == '/');
}

// Whether the destination names the source or lies inside it, as the
// handler that serves both sees paths.
bool IsDestinationInsideSource(const FileEntry& source, const FileEntry& destination)
{
    if (source.GetHandler() != destination.GetHandler())
        return false;
    FileSystem* fileSystem = GetFileSystem();
    MemoryFileSystem* memory = fileSystem->GetMemoryFileSystem();
    // A null memory pointer cannot match here, because CopyFileOrDirectory has already refused a
    // source without a handler.
    if (source.GetHandler() == memory)
    {
        const MemoryFileSystem::Key sourceKey = memory->MakeKey(source.GetPath());
        const MemoryFileSystem::Key destinationKey = memory->MakeKey(destination.GetPath());
        return IsSameOrBelow(std::string(destinationKey.c_str()), std::string(sourceKey.c_str()));
    }
    // Resolving both sides catches a destination that reaches into the source through a link,
    // which the plain text would not show.
    if (source.GetHandler() == static_cast<FileSystemHandler*>(fileSystem->GetLocalFileSystem()))
        return IsSameOrBelow(ResolveLocalPath(destination.GetPath()), ResolveLocalPath(source.GetPath()));
    return IsSameOrBelow(destination.GetPath(), source.GetPath());
}

// Binds an unused name beside the destination.
bool BindTemporarySibling(const FileEntry& destination, FileEntry& temporary)
{
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        // For destination "/d/a" in process 71 the first names are "/d/a.copy-71-0" and
        // "/d/a.copy-71-1", if no other copy draws a number between them.
        const std::string path = FormatString("%s.copy-%d-%u", destination.GetPath(), static_cast<int>(getpid()),
                                              g_TemporaryCounter.fetch_add(1));
        temporary.Set(path.c_str());
        // An unbound entry means that Set refused the name, for example because the suffix made it
        // too long; another number would hardly help.
        if (temporary.GetHandler() == nullptr)
            return false;
        if (!temporary.Exists())
            return true;
    }
    return false;
}

// The copy itself, into a destination that does not exist yet. Files go
// through their handler's own copy when both sides share one and
// useHandlerCopy is set, else they are streamed.
bool CopyTree(FileEntry& source, FileEntry& destination, bool useHandlerCopy)
{
    FileSystemHandler* sourceHandler = source.GetHandler();
    FileSystemHandler* destinationHandler = destination.GetHandler();
    if (sourceHandler == nullptr || destinationHandler == nullptr)
        return false;
    if (!sourceHandler->IsDirectory(source))
    {
        if (useHandlerCopy && SameHandlers(source, destination))
            return sourceHandler->Copy(source, destination);
        return CopyFileContents(source, destination);
    }
    destinationHandler->CreateAsDirectory(destination);
    // Filter 0 keeps hidden items too; subdirectories are reached by the recursion below.
    FileEntryInfoList items(kMemDynamicArrayId);
    // An unreadable directory would otherwise be copied as an empty one.
    if (!sourceHandler->Enumerate(source, items, false, 0))
    {
        LogError(FormatString("Copying %s failed: the directory cannot be listed", source.GetPath()).c_str(), __LINE__);
        return false;
    }
    for (const FileEntryInfo& item : items)
    {
        // Following such a link could lead back to a parent and recurse without end. Skipping it
        // does not fail the copy, and links to files go on to CopyTree.
        if (item.isSymLink && item.isDirectory)
        {
            LogWarning(FormatString("Not copying %s: links to directories are not followed", item.path).c_str(),
                       __LINE__);
            continue;
        }
        FileEntry itemSource(item.path);
        const std::string itemPath = FormatString("%s/%s", destination.GetPath(), itemSource.GetLastComponent());
        // If the joined path is too long the entry stays unbound, and CopyTree then fails the
        // whole copy at its handler test.
        FileEntry itemDestination(itemPath.c_str());
        // What was copied so far stays behind; removing it is the caller's task.
        if (!CopyTree(itemSource, itemDestination, useHandlerCopy))
            return false;
    }
    return true;
}

// Puts the finished copy in the destination's place: a rename where the
// handler can, else one more (streamed) copy. A temporary that could not be
// copied over stays, so the data is not lost.
bool ReplaceWithTemporary(FileEntry& temporary, FileEntry& destination)
{
    // Goes to the handler directly because FileEntry::Delete may unmount an emptied memory file
    // system, and destination is still needed for the move below.
    destination.GetHandler()->Delete(destination, true);
    if (SameHandlers(temporary, destination) && temporary.GetHandler()->Move(temporary, destination))
        return true;
    if (!CopyTree(temporary, destination, false))
    {
        LogError(
            FormatString("Copying into %s failed; the copy stays in %s", destination.GetPath(), temporary.GetPath())
                .c_str(),
            __LINE__);
        return false;
    }
    temporary.Delete(true);
    return true;
}
} // namespace

bool CopyFileContents(FileEntry& source, FileEntry& destination)
{
    FileAccessor reader;
    FileAccessor writer;
    // The source is opened first, so one that cannot be read fails before the destination is
    // opened for writing and emptied.
    if (!reader.OpenByPath(source, kFilePermissionRead) || !writer.OpenByPath(destination, kFilePermissionWrite))
        return false;
    const uint64_t size = reader.Size();
    if (size == 0)
        return true;
    // A source of 150,000 bytes goes in chunks of 65,536, 65,536 and 18,928; one of 1,000 bytes
    // gets a buffer of just 1,000.
    const uint64_t chunkSize = std::min(size, kCopyChunkSize);
    void* buffer = LabelAlloc(static_cast<size_t>(chunkSize), 16, kMemTempAllocId);
    uint64_t written = 0;
    bool copied = true;
    while (copied && written < size)
    {
        uint64_t read = 0;
        uint64_t wrote = 0;
        // A short read is fine, as the next pass asks for the rest, but a read of 0 bytes must
        // stop the loop or it would spin forever. A short write fails at once.
        copied = reader.Read(std::min(chunkSize, size - written), buffer, read) && read > 0 &&
                 writer.Write(read, buffer, wrote) && wrote == read;
        written += wrote;
    }
    LabelFree(buffer, kMemTempAllocId);
    if (!copied)
        LogError(FormatString("Copying %s to %s stopped after %llu of %llu bytes", source.GetPath(),
                              destination.GetPath(), static_cast<unsigned long long>(written),
                              static_cast<unsigned long long>(size))
                     .c_str(),
                 __LINE__);
    // Close stands first so that it runs after a failed copy too; a failed close also fails the
    // copy.
    return writer.Close() && copied;
}

bool CopyFileOrDirectory(FileEntry& source, FileEntry& destination)
{
    if (source.GetHandler() == nullptr || destination.GetHandler() == nullptr)
        return false;
    if (!source.Exists())
    {
        LogError(FormatString("Copying %s failed: it does not exist", source.GetPath()).c_str(), __LINE__);
        return false;
    }
    // Must come before anything is written: a copy inside the source would become part of the tree
    // being listed, and replacing the source with itself would delete the original.
    if (IsDestinationInsideSource(source, destination))
    {
        LogError(FormatString("Copying %s to %s refused: the destination is the source or lies inside it",
                              source.GetPath(), destination.GetPath())
                     .c_str(),
                 __LINE__);
        return false;
    }
    FileEntry temporary;
    if (!BindTemporarySibling(destination, temporary))
    {
        LogError(FormatString("Copying to %s failed: no temporary name is free", destination.GetPath()).c_str(),
                 __LINE__);
        return false;
    }
    if (!CopyTree(source, temporary, true))
    {
        // Only the partial temporary is removed; the destination has not been touched yet.
        temporary.Delete(true);
        return false;
    }
    return ReplaceWithTemporary(temporary, destination);
}

bool MoveFileOrDirectory(FileEntry& source, FileEntry& destination)
{
    if (source.GetHandler() != nullptr && SameHandlers(source, destination) &&
        source.GetHandler()->Move(source, destination))
        return true;
    // The source is deleted only after the copy has succeeded. If that deletion fails the result
    // is false although the destination is complete.
    return CopyFileOrDirectory(source, destination) && source.Delete(true);
}
