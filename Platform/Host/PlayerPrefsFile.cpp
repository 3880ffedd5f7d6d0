// The preferences file's reads, replacements and renames, in POSIX calls.
#include "Platform/Host/PlayerPrefsFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Platform/Host/FileReplacement.h"
#include "Platform/Host/PlayerPrefsFormat.h"

namespace
{
// Bad files kept aside before one more is refused: far more than a user
// will collect, and a bound on the names tried.
constexpr int kMaxKeptFiles = 100;

// Takes its reason from errno, so it must run before any call that may change errno; ReadPrefsFile
// builds its texts before it closes the descriptor for this reason.
std::string SystemError(const std::string& what, const std::string& path)
{
    return what + " '" + path + "': " + strerror(errno);
}

// Reads at most `limit` bytes; a file that grew past its size on open is
// then cut at one byte past the cap, which the decoder refuses.
bool ReadUpTo(int fd, size_t limit, std::string& bytes)
{
    char buffer[4096];
    while (bytes.size() < limit)
    {
        // Never asks for more than what is left of the limit: with 8388609, 2048 full reads of
        // 4096 bytes leave a last request of 1 byte.
        const ssize_t count = read(fd, buffer, std::min(sizeof(buffer), limit - bytes.size()));
        if (count == 0)
            return true;
        // A signal interrupted the read before any data arrived, so nothing is lost by asking
        // again.
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return false;
        bytes.append(buffer, static_cast<size_t>(count));
    }
    return true;
}

// Creates the missing folders above the file, private to the user.
bool MakeParentFolders(const std::string& path, std::string* error)
{
    // The search starts at 1 so that the leading slash of an absolute path does not yield an empty
    // folder name. "/a/b/file" makes "/a", then "/a/b"; the last part has no slash after it and is
    // left alone.
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
    {
        std::string folder = path.substr(0, slash);
        if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        {
            SetPrefsError(error, SystemError("Could not create preferences folder", folder));
            return false;
        }
    }
    return true;
}

}  // namespace

void SetPrefsError(std::string* error, const std::string& text)
{
    if (error != nullptr)
        *error = text;
}

// The bytes count only with kRead: a read that fails midway leaves a part in them. kMissing and
// kTooLarge set no error text.
PrefsFileRead ReadPrefsFile(const std::string& path, std::string& bytes, std::string* error)
{
    bytes.clear();
    // O_NONBLOCK has to be given here, because the kind of file is known only after the open, and
    // opening a FIFO could already wait.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
    {
        if (errno == ENOENT)
            return PrefsFileRead::kMissing;
        SetPrefsError(error, SystemError("Could not open preferences file", path));
        return PrefsFileRead::kFailed;
    }
    struct stat info;
    PrefsFileRead result = PrefsFileRead::kRead;
    // Asks about the open descriptor, not the path, so the checks hold for the very file that is
    // read even if the path is renamed meanwhile.
    if (fstat(fd, &info) != 0)
    {
        SetPrefsError(error, SystemError("Could not read preferences file", path));
        result = PrefsFileRead::kFailed;
    }
    else if (!S_ISREG(info.st_mode))
    {
        SetPrefsError(error, "Preferences file '" + path + "' is not a regular file; it was not read");
        result = PrefsFileRead::kFailed;
    }
    else if (static_cast<unsigned long long>(info.st_size) > kMaxPlayerPrefsFileSize)
        result = PrefsFileRead::kTooLarge;
    else if (!ReadUpTo(fd, kMaxPlayerPrefsFileSize + 1, bytes))
    {
        SetPrefsError(error, SystemError("Could not read preferences file", path));
        result = PrefsFileRead::kFailed;
    }
    close(fd);
    return result;
}

bool ReplacePrefsFile(const std::string& path, const std::string& bytes, std::string* error)
{
    if (!MakeParentFolders(path, error))
        return false;
    std::string failure;
    if (ReplaceFileContent(path, bytes, TemporaryNaming::kUnique, failure))
        return true;
    SetPrefsError(error, "Preferences file: " + failure);
    return false;
}

bool SetPrefsFileAside(const std::string& path, std::string& keptPath, std::string* error)
{
    for (int number = 1; number <= kMaxKeptFiles; ++number)
    {
        keptPath = path + ".malformed";
        if (number > 1)
            keptPath.append(".").append(std::to_string(number));
        // RENAME_NOREPLACE makes the test for a taken name and the rename one step, so a file that
        // appears in between is not overwritten.
        if (renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, keptPath.c_str(), RENAME_NOREPLACE) == 0)
            return true;
        // Confirms that the source itself is gone. There is then nothing to keep, which counts as
        // success with an empty keptPath.
        if (errno == ENOENT && access(path.c_str(), F_OK) != 0)
        {
            keptPath.clear();
            return true;
        }
        // Only a taken name is worth trying the next number; another error ends the search.
        if (errno != EEXIST)
        {
            SetPrefsError(error, SystemError("Could not keep the malformed preferences file aside as", keptPath));
            return false;
        }
    }
    SetPrefsError(error, "Could not keep the malformed preferences file '" + path + "' aside: " +
                             std::to_string(kMaxKeptFiles) + " earlier ones are kept already");
    return false;
}
