// Descriptor-relative directory walks for listing, deleting and lock checks.
#include "Runtime/FileSystem/LocalDirectoryWalk.h"

#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"

namespace
{
// One directory of the current walk, linked to the directory it was entered
// from; the chain is the cycle guard.
struct WalkedDirectory
{
    // Device and inode together identify a directory, whatever path led to it; an inode number
    // alone can repeat on another device.
    dev_t device;
    ino_t inode;
    // Points into the reader of the calling level, which stays alive on the stack for as long as
    // the deeper level runs.
    const WalkedDirectory* parent;
};

int OpenSubdirectory(int parentDescriptor, const char* name)
{
    // Looking the name up under the parent's descriptor keeps the walk in place even if a
    // directory higher up is renamed meanwhile. The open fails with a negative result when the
    // name is now a link or not a directory.
    return openat(parentDescriptor, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// The item names of an open directory, "." and ".." left out. Owns the
// descriptor it is given. A directory already on the walk's chain (a cycle,
// possible through bind mounts) is not read.
class DirectoryReader
{
public:
    DirectoryReader(int descriptor, const WalkedDirectory* parent, const char* path)
    {
        struct stat status;
        if (fstat(descriptor, &status) == 0)
        {
            m_Self = {status.st_dev, status.st_ino, parent};
            // Stops at the first match, so a later ancestor cannot overwrite the finding.
            for (const WalkedDirectory* walked = parent; walked != nullptr && !m_Cycle; walked = walked->parent)
                m_Cycle = walked->device == status.st_dev && walked->inode == status.st_ino;
            if (!m_Cycle)
                m_Directory = fdopendir(descriptor);
        }
        if (m_Cycle)
            LogWarning(FormatString("Not entering %s again: it leads back to a directory being walked", path).c_str(),
                       __LINE__);
        // After a successful fdopendir the stream owns the descriptor and closedir closes it. On
        // the other paths, a failed fstat, a cycle or a failed fdopendir, it has to be closed
        // here.
        if (m_Directory == nullptr)
            close(descriptor);
    }
    ~DirectoryReader()
    {
        if (m_Directory != nullptr)
            closedir(m_Directory);
    }
    DirectoryReader(const DirectoryReader&) = delete;
    DirectoryReader& operator=(const DirectoryReader&) = delete;

    bool IsOpen() const { return m_Directory != nullptr; }
    bool IsCycle() const { return m_Cycle; }
    // Valid only while IsOpen holds. The stream keeps ownership, so callers must not close the
    // result.
    int Descriptor() const { return dirfd(m_Directory); }
    const WalkedDirectory* Walked() const { return &m_Self; }

    // Null at the end.
    const char* Next()
    {
        while (dirent* item = readdir(m_Directory))
        {
            const char* name = item->d_name;
            // Matches exactly "." and "..", so names such as ".config" or "..a" are still
            // returned.
            if (!(name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))))
                return name;
        }
        return nullptr;
    }

private:
    DIR* m_Directory = nullptr;
    WalkedDirectory m_Self = {};
    bool m_Cycle = false;
};

void FillRecord(FileEntryInfo& info, int directory, const char* name)
{
    // The first query looks at the item itself to detect a link; the second follows the link for
    // the kind and date.
    struct stat status;
    if (fstatat(directory, name, &status, AT_SYMLINK_NOFOLLOW) == 0)
        info.isSymLink = S_ISLNK(status.st_mode);
    if (fstatat(directory, name, &status, 0) == 0)
    {
        info.isDirectory = S_ISDIR(status.st_mode);
        info.modificationDate = FileDate(static_cast<uint32_t>(status.st_mtime));
    }
    info.isHidden = name[0] == '.';
}

bool ListOpenDirectory(int descriptor, const char* base, FileEntryInfoList& list, bool recursive, uint32_t flags,
                       const WalkedDirectory* parent)
{
    DirectoryReader reader(descriptor, parent, base);
    // A cycle counts as a directory with nothing to add, so the listing goes on; a directory that
    // could not be opened makes it fail.
    if (!reader.IsOpen())
        return reader.IsCycle();
    while (const char* name = reader.Next())
    {
        char path[kFilePathCapacity];
        // The base already ends in '/'. With base "/data/" and name "a" the path is "/data/a", and
        // the base for the next level becomes "/data/a/". snprintf returns the length the full
        // text would need, so the check also catches a truncated path.
        const int length = snprintf(path, sizeof(path), "%s%s", base, name);
        if (length < 0 || static_cast<size_t>(length) > kMaxFilePathLength)
        {
            LogWarning(FormatString("Not listing %s%s: the path is too long", base, name).c_str(), __LINE__);
            continue;
        }
        FileEntryInfo& info = list.emplace_back();
        StoreFileEntryInfoPath(info, path);
        FillRecord(info, reader.Descriptor(), name);
        // Decided before the filter and the recursion, since the record may be popped and the list
        // may grow, after which the reference must not be used.
        const bool descend = recursive && info.isDirectory && !info.isSymLink;
        if (flags != 0 && IsRejectedByFilter(info, name, flags))
        {
            // A rejected directory is not entered either, so its contents are left out along with
            // it.
            list.pop_back();
            continue;
        }
        if (!descend)
            continue;
        const int child = OpenSubdirectory(reader.Descriptor(), name);
        char childBase[kFilePathCapacity + 1];
        snprintf(childBase, sizeof(childBase), "%s/", path);
        // A failure below ends the whole listing, but records appended so far stay in the list.
        if (child < 0 || !ListOpenDirectory(child, childBase, list, recursive, flags, reader.Walked()))
            return false;
    }
    return true;
}

// Empties a directory depth first and takes over the descriptor. The path serves only the cycle
// warning; the removals go by descriptor and name. Single failures are not reported, because an
// item left behind makes the removal of its parent directory fail, which DeleteLocalPath finally
// returns.
void DeleteContents(int descriptor, const char* path, const WalkedDirectory* parent)
{
    DirectoryReader reader(descriptor, parent, path);
    if (!reader.IsOpen())
        return;
    while (const char* name = reader.Next())
    {
        struct stat status;
        // Links are not followed, so a link to a directory counts as a plain item and only the
        // link is removed.
        const bool isDirectory =
            fstatat(reader.Descriptor(), name, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(status.st_mode);
        if (!isDirectory)
        {
            unlinkat(reader.Descriptor(), name, 0);
            continue;
        }
        const int child = OpenSubdirectory(reader.Descriptor(), name);
        if (child >= 0)
            DeleteContents(child, name, reader.Walked());
        unlinkat(reader.Descriptor(), name, AT_REMOVEDIR);
    }
}

bool IsDescriptorLocked(int descriptor)
{
    // Probes by trying to take the lock without waiting. A flock held through another open of the
    // file, shared or exclusive, makes this fail, and so does any other error. A lock gained by
    // the probe is released at once, and the descriptor is consumed either way.
    const bool locked = flock(descriptor, LOCK_EX | LOCK_NB) != 0;
    if (!locked)
        flock(descriptor, LOCK_UN | LOCK_NB);
    close(descriptor);
    return locked;
}

// O_NONBLOCK keeps a file swapped for a FIFO from stalling the check.
int OpenForLockCheck(int directory, const char* name, int extraFlags)
{
    return openat(directory, name, O_RDONLY | O_NONBLOCK | O_CLOEXEC | extraFlags);
}

// Stops at the first locked file. Links, pipes and other special items are passed over, and a
// directory that cannot be opened counts as not locked.
bool IsAnythingLocked(int descriptor, const char* path, const WalkedDirectory* parent)
{
    DirectoryReader reader(descriptor, parent, path);
    if (!reader.IsOpen())
        return false;
    while (const char* name = reader.Next())
    {
        struct stat status;
        if (fstatat(reader.Descriptor(), name, &status, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        bool locked = false;
        if (S_ISDIR(status.st_mode))
        {
            const int child = OpenSubdirectory(reader.Descriptor(), name);
            locked = child >= 0 && IsAnythingLocked(child, name, reader.Walked());
        }
        else if (S_ISREG(status.st_mode))
        {
            const int file = OpenForLockCheck(reader.Descriptor(), name, O_NOFOLLOW);
            // A file that cannot be opened for reading counts as locked; the order of the test
            // keeps a negative descriptor out of the probe.
            locked = file < 0 || IsDescriptorLocked(file);
        }
        if (locked)
            return true;
    }
    return false;
}
} // namespace

bool ListLocalDirectory(const char* path, FileEntryInfoList& list, bool recursive, uint32_t flags)
{
    // O_NOFOLLOW is left out here, so a starting path that is itself a link to a directory is
    // listed.
    const int descriptor = open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    const size_t length = strlen(path);
    // Adds a slash only where one is missing: "/data" becomes "/data/", while "/" stays as it is.
    const char* separator = length > 0 && path[length - 1] == '/' ? "" : "/";
    const std::string base = FormatString("%s%s", path, separator);
    return ListOpenDirectory(descriptor, base.c_str(), list, recursive, flags, nullptr);
}

bool DeleteLocalPath(const char* path, bool recursive)
{
    struct stat linkStatus;
    // Checks the item itself, so a dangling link is found and can be removed although stat fails
    // on it.
    if (lstat(path, &linkStatus) != 0)
        return false;
    struct stat status;
    const bool isDirectory = stat(path, &status) == 0 && S_ISDIR(status.st_mode);
    if (!isDirectory || S_ISLNK(linkStatus.st_mode))
        return unlink(path) == 0;
    if (recursive)
    {
        const int descriptor = open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (descriptor >= 0)
            DeleteContents(descriptor, path, nullptr);
    }
    // rmdir accepts only an empty directory, so without recursive a directory with content stays
    // and the result is false.
    return rmdir(path) == 0;
}

bool IsLocalPathLocked(const char* path)
{
    struct stat status;
    if (stat(path, &status) != 0)
        return false;
    if (S_ISDIR(status.st_mode))
    {
        const int descriptor = open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        return descriptor >= 0 && IsAnythingLocked(descriptor, path, nullptr);
    }
    if (!S_ISREG(status.st_mode))
        return false;
    const int file = OpenForLockCheck(AT_FDCWD, path, 0);
    // AT_FDCWD resolves a relative path against the process's working directory, as stat did
    // above. No O_NOFOLLOW is passed, so a starting link is followed in both calls.
    return file < 0 || IsDescriptorLocked(file);
}
