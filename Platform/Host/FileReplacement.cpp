#include "Platform/Host/FileReplacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "Platform/Host/TemporaryFiles.h"

namespace
{
constexpr mode_t kPrivateFileMode = 0600;

std::string SystemError(const char* what, const std::string& path)
{
    return std::string(what) + " '" + path + "': " + std::strerror(errno);
}

bool WriteAll(int fd, std::string_view bytes)
{
    size_t written = 0;
    while (written < bytes.size())
    {
        const ssize_t count = write(fd, bytes.data() + written, bytes.size() - written);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
        {
            if (count == 0)
                errno = EIO;
            return false;
        }
        written += static_cast<size_t>(count);
    }
    return true;
}

int OpenTemporary(const std::string& path, TemporaryNaming naming, std::string& temporaryPath)
{
    if (naming == TemporaryNaming::kUnique)
        return CreateTemporaryFileBeside(path, temporaryPath);
    temporaryPath = path + ".tmp";
    // A link planted under the temporary name is refused rather than followed.
    return open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, kPrivateFileMode);
}

// The rename is only on disk once the folder's entry is. This runs after the
// rename, when the new content is in place whatever it answers, so a folder
// that cannot be flushed (no read right) does not fail the replacement.
void SyncFolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    fsync(fd);
    close(fd);
}
}  // namespace

bool ReplaceFileContent(const std::string& path, std::string_view bytes, TemporaryNaming naming, std::string& error)
{
    std::string temporaryPath;
    const int fd = OpenTemporary(path, naming, temporaryPath);
    if (fd < 0)
    {
        error = SystemError("Could not create the temporary file", temporaryPath);
        return false;
    }
    bool replaced = WriteAll(fd, bytes) && fsync(fd) == 0;
    if (!replaced)
        error = SystemError("Could not write", temporaryPath);
    if (close(fd) != 0 && replaced)
    {
        replaced = false;
        error = SystemError("Could not write", temporaryPath);
    }
    if (replaced && rename(temporaryPath.c_str(), path.c_str()) != 0)
    {
        replaced = false;
        error = SystemError("Could not replace", path);
    }
    if (!replaced)
    {
        unlink(temporaryPath.c_str());
        return false;
    }
    SyncFolderOf(path);
    return true;
}
