/*
 * Reads a regular file whole into a string or a byte vector. Both ReadFileUpTo overloads run the
 * template ReadBounded, which fills a buffer of its own and hands it over only on success.
 * Refusals go to LogRefusal, whose set of reported paths is shared by all threads behind a mutex.
 */
#include "Platform/Host/BoundedFileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <set>

#include "Platform/Host/OutsideTextForLog.h"
#include "Runtime/Core/LogMessage.h"

namespace
{
// A file that keeps refusing (a FIFO planted in a cache) is reported once,
// not on every attempt.
void LogRefusal(const std::string& path, const std::string& why)
{
    static std::mutex s_Mutex;
    static std::set<std::string> s_Reported;
    {
        std::lock_guard<std::mutex> lock(s_Mutex);
        // The path alone is the key, so a later refusal of the same path for another reason is not
        // logged either.
        if (!s_Reported.insert(path).second)
            return;
    }
    // The path may carry a name from outside (an ad's image named by its manifest).
    LogError(("The file '" + OutsideTextForLog(path) + "' is not read: " + why).c_str());
}

template <typename Bytes> bool ReadBounded(const std::string& path, size_t limit, Bytes& bytes, FileLinks links)
{
    const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | (links == FileLinks::kRefuse ? O_NOFOLLOW : 0);
    const int file = open(path.c_str(), flags);
    if (file < 0)
    {
        if (errno == ENOENT || errno == ENOTDIR)
            return false;
        LogRefusal(path, errno == ELOOP ? "it is a symbolic link" : std::strerror(errno));
        return false;
    }
    struct stat info = {};
    // Checking the descriptor, not the path, holds for the very file being read, even if the path
    // is replaced meanwhile.
    if (fstat(file, &info) != 0 || !S_ISREG(info.st_mode))
    {
        close(file);
        LogRefusal(path, "it is not a regular file");
        return false;
    }
    // The announced size only sizes the buffer; the cap is kept by counting.
    Bytes read;
    // The extra byte shows whether the file goes on. With a limit of 100, a 150-byte file gets a
    // 101-byte buffer, fills it and is refused.
    read.resize(std::min(static_cast<size_t>(std::max<off_t>(info.st_size, 0)), limit) + 1);
    size_t done = 0;
    int readError = 0;
    while (done < read.size())
    {
        const ssize_t got = ::read(file, read.data() + done, read.size() - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
        {
            readError = got < 0 ? errno : 0;
            break;
        }
        done += static_cast<size_t>(got);
        // The file was longer than announced. An announced size of 0 starts at 1 byte and grows to
        // 2, 4, 8 and so on, up to limit + 1.
        if (done == read.size() && done <= limit)
            read.resize(std::min(read.size() * 2, limit + 1));
    }
    close(file);
    if (readError != 0)
    {
        LogRefusal(path, std::strerror(readError));
        return false;
    }
    if (done > limit)
    {
        LogRefusal(path, "it is larger than " + std::to_string(limit) + " bytes");
        return false;
    }
    read.resize(done);
    bytes = std::move(read);
    return true;
}
}  // namespace

bool ReadFileUpTo(const std::string& path, size_t limit, std::string& bytes, FileLinks links)
{
    return ReadBounded(path, limit, bytes, links);
}

bool ReadFileUpTo(const std::string& path, size_t limit, std::vector<uint8_t>& bytes, FileLinks links)
{
    return ReadBounded(path, limit, bytes, links);
}
