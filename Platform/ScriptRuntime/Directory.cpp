/*
 * Tests for, creates and lists folders through POSIX calls. Creating and listing take their path
 * through PathArgument and turn failed system calls into script exceptions chosen by errno.
 * Creation works from the top folder down and ends with the existence test; listing collects and
 * sorts plain names before it builds the script array.
 */
#include "Platform/ScriptRuntime/Directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "Platform/ScriptRuntime/Exception.h"
#include "Platform/ScriptRuntime/Path.h"

namespace ostrac
{
namespace
{
constexpr mode_t kPrivateFolderMode = 0700;

[[noreturn]] void RaiseSystemError(const char* what, const std::string& path)
{
    const std::string message = std::string(what) + " '" + path + "': " + std::strerror(errno);
    // A missing component or a file used as a folder counts as not found; other errors, such as
    // denied permission, become a plain IOException.
    if (errno == ENOENT || errno == ENOTDIR)
        Raise<DirectoryNotFoundException>(message.c_str());
    Raise<IOException>(message.c_str());
}
}  // namespace

bool Directory::Exists(const String* path)
{
    struct stat info;
    return path != nullptr && stat(Utf8(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

void Directory::CreateDirectory(const String* path)
{
    const std::string folder = PathArgument(path);
    // Starting at 1 skips a leading slash: "/a/b" tries "/a", then the whole path once no slash is
    // left.
    for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1))
    {
        const std::string part = folder.substr(0, slash);
        if (!part.empty() && mkdir(part.c_str(), kPrivateFolderMode) != 0 && errno != EEXIST)
            RaiseSystemError("Could not create the folder", part);
        if (slash == std::string::npos)
            break;
    }
    // EEXIST is also what mkdir reports for a file, so the last component is checked here.
    if (!Exists(path))
    {
        const std::string message = "Could not create the folder '" + folder + "': a file is in the way";
        Raise<IOException>(message.c_str());
    }
}

Array<Ref<String>> Directory::GetFiles(const String* path)
{
    const std::string folder = PathArgument(path);
    const int folderFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
    if (folderFd < 0)
        RaiseSystemError("Could not list the folder", folder);
    // On success the stream owns the descriptor, and closedir closes it.
    DIR* entries = fdopendir(folderFd);
    if (entries == nullptr)
    {
        close(folderFd);
        RaiseSystemError("Could not list the folder", folder);
    }
    std::vector<std::string> names;
    while (const dirent* entry = readdir(entries))
    {
        struct stat info;
        if (fstatat(folderFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode))
            names.emplace_back(entry->d_name);
    }
    closedir(entries);
    std::sort(names.begin(), names.end());
    Array<Ref<String>> files = Array<Ref<String>>::Create(static_cast<int32_t>(names.size()));
    for (size_t i = 0; i < names.size(); ++i)
        files.begin()[i] = Path::Combine(folder, names[i]);
    return files;
}
}  // namespace ostrac
