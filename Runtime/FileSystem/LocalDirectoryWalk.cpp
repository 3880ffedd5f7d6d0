// Descriptor-relative directory walks for listing, deleting and lock checks.
#include "Runtime/FileSystem/LocalDirectoryWalk.h"

#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Runtime/Support/LogMessage.h"
#include "Runtime/Support/StringFormat.h"

namespace
{
// One directory of the current walk, linked to the directory it was entered
// from; the chain is the cycle guard.
struct WalkedDirectory
{
    dev_t device;
    ino_t inode;
    const WalkedDirectory* parent;
};

// Fills the walk link for an open directory; false when it is already on the
// chain (a cycle, possible through bind mounts) or cannot be identified.
bool EnterDirectory(int descriptor, const WalkedDirectory* parent, WalkedDirectory& entered, const char* path)
{
    struct stat status;
    if (fstat(descriptor, &status) != 0)
        return false;
    for (const WalkedDirectory* walked = parent; walked != nullptr; walked = walked->parent)
    {
        if (walked->device == status.st_dev && walked->inode == status.st_ino)
        {
            LogWarning(FormatString("Not entering %s again: it leads back to a directory being walked", path).c_str(),
                       __LINE__);
            return false;
        }
    }
    entered = {status.st_dev, status.st_ino, parent};
    return true;
}

int OpenSubdirectory(int parentDescriptor, const char* name)
{
    return openat(parentDescriptor, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

bool IsDotOrDotDot(const char* name)
{
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// Calls visit(directoryDescriptor, name) for every item but "." and "..";
// stops early when visit returns false. Takes ownership of the descriptor.
template <class Visit>
bool ForEachItem(int descriptor, Visit visit)
{
    DIR* directory = fdopendir(descriptor);
    if (directory == nullptr)
    {
        close(descriptor);
        return false;
    }
    bool completed = true;
    while (dirent* item = readdir(directory))
    {
        if (IsDotOrDotDot(item->d_name))
            continue;
        if (!visit(dirfd(directory), item->d_name))
        {
            completed = false;
            break;
        }
    }
    closedir(directory);
    return completed;
}

void FillRecord(FileEntryInfo& info, int directory, const char* name)
{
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
    WalkedDirectory self;
    if (!EnterDirectory(descriptor, parent, self, base))
    {
        close(descriptor);
        return parent != nullptr;
    }
    return ForEachItem(descriptor,
                       [&](int directory, const char* name)
                       {
                           char path[kFilePathCapacity];
                           const int length = snprintf(path, sizeof(path), "%s%s", base, name);
                           if (length < 0 || static_cast<size_t>(length) > kMaxFilePathLength)
                           {
                               LogWarning(FormatString("Not listing %s%s: the path is too long", base, name).c_str(),
                                          __LINE__);
                               return true;
                           }
                           FileEntryInfo& info = list.emplace_back();
                           memcpy(info.path, path, static_cast<size_t>(length) + 1);
                           FillRecord(info, directory, name);
                           const bool descend = recursive && info.isDirectory && !info.isSymLink;
                           if (flags != 0 && IsRejectedByFilter(info, name, flags))
                           {
                               list.pop_back();
                               return true;
                           }
                           if (!descend)
                               return true;
                           const int child = OpenSubdirectory(directory, name);
                           if (child < 0)
                               return false;
                           char childBase[kFilePathCapacity + 1];
                           snprintf(childBase, sizeof(childBase), "%s/", path);
                           return ListOpenDirectory(child, childBase, list, recursive, flags, &self);
                       });
}

void DeleteContents(int descriptor, const char* path, const WalkedDirectory* parent)
{
    WalkedDirectory self;
    if (!EnterDirectory(descriptor, parent, self, path))
    {
        close(descriptor);
        return;
    }
    ForEachItem(descriptor,
                [&](int directory, const char* name)
                {
                    struct stat status;
                    const bool isDirectory =
                        fstatat(directory, name, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(status.st_mode);
                    if (!isDirectory)
                    {
                        unlinkat(directory, name, 0);
                        return true;
                    }
                    const int child = OpenSubdirectory(directory, name);
                    if (child >= 0)
                        DeleteContents(child, name, &self);
                    unlinkat(directory, name, AT_REMOVEDIR);
                    return true;
                });
}

bool IsDescriptorLocked(int descriptor)
{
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

bool IsAnythingLocked(int descriptor, const char* path, const WalkedDirectory* parent)
{
    WalkedDirectory self;
    if (!EnterDirectory(descriptor, parent, self, path))
    {
        close(descriptor);
        return false;
    }
    bool locked = false;
    ForEachItem(descriptor,
                [&](int directory, const char* name)
                {
                    struct stat status;
                    if (fstatat(directory, name, &status, AT_SYMLINK_NOFOLLOW) != 0)
                        return true;
                    if (S_ISDIR(status.st_mode))
                    {
                        const int child = OpenSubdirectory(directory, name);
                        locked = child >= 0 && IsAnythingLocked(child, name, &self);
                    }
                    else if (S_ISREG(status.st_mode))
                    {
                        const int file = OpenForLockCheck(directory, name, O_NOFOLLOW);
                        locked = file < 0 || IsDescriptorLocked(file);
                    }
                    return !locked;
                });
    return locked;
}
} // namespace

bool ListLocalDirectory(const char* path, FileEntryInfoList& list, bool recursive, uint32_t flags)
{
    const int descriptor = open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    const size_t length = strlen(path);
    const char* separator = length > 0 && path[length - 1] == '/' ? "" : "/";
    const std::string base = FormatString("%s%s", path, separator);
    return ListOpenDirectory(descriptor, base.c_str(), list, recursive, flags, nullptr);
}

bool DeleteLocalPath(const char* path, bool recursive)
{
    struct stat linkStatus;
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
    return file < 0 || IsDescriptorLocked(file);
}
