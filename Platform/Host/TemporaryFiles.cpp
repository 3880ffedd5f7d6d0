/*
 * Makes uniquely named files next to a target path and sweeps away old ones that were left behind.
 * Both halves rely on one suffix: creation appends it for the system to fill in, and the sweep
 * recognises it and recovers the target's name. The two removal functions differ only in how they
 * judge that name and share one folder scan.
 */
#include "Platform/Host/TemporaryFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <ctime>

namespace
{
// mkstemp's template: the X's it replaces with letters and digits.
constexpr std::string_view kTemporarySuffix = ".XXXXXX";
// The leading dot is not random: 7 characters less 1 leaves 6.
constexpr size_t kTemporaryRandomLength = kTemporarySuffix.size() - 1;

// The target's name when the entry is named as a temporary file of one; empty otherwise.
std::string_view TargetOfTemporaryName(std::string_view entry)
{
    // At least one character must remain for the target, so the shortest name is 8 long:
    // "a.Ab12Cd" yields "a", while ".Ab12Cd" yields nothing.
    if (entry.size() < kTemporarySuffix.size() + 1)
        return {};
    const size_t dot = entry.size() - kTemporarySuffix.size();
    const std::string_view random = entry.substr(dot + 1);
    if (entry[dot] != '.' || !std::all_of(random.begin(), random.end(), [](char character) {
            return std::isalnum(static_cast<unsigned char>(character)) != 0;
        }))
        return {};
    return entry.substr(0, dot);
}

template <typename IsTarget> void RemoveStaleTemporaryFilesMatching(const std::string& folder, const IsTarget& isTarget)
{
    // The scan, the file checks and the removals all go through this one descriptor, so they stay
    // in the same folder even if its path is renamed meanwhile.
    const int folderFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
    if (folderFd < 0)
        return;
    DIR* entries = fdopendir(folderFd);
    if (entries == nullptr)
    {
        // fdopendir takes over the descriptor only when it succeeds; from then on closedir closes
        // it.
        close(folderFd);
        return;
    }
    const time_t now = time(nullptr);
    while (const dirent* entry = readdir(entries))
    {
        const std::string_view target = TargetOfTemporaryName(entry->d_name);
        struct stat info;
        // The name tests come first and spare other files the stat call. With a limit of 60
        // seconds, a file last modified at 100 is removed at 160 but kept at 159.
        if (!target.empty() && isTarget(target) && fstatat(folderFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(info.st_mode) && now - info.st_mtime >= kStaleTemporaryFileSeconds)
            unlinkat(folderFd, entry->d_name, 0);
    }
    closedir(entries);
}
}  // namespace

int CreateTemporaryFileBeside(const std::string& path, std::string& temporaryPath)
{
    temporaryPath = path;
    temporaryPath.append(kTemporarySuffix);
    static_assert(kTemporaryRandomLength == 6, "mkstemp replaces exactly six X's");
    // The X's are replaced inside temporaryPath itself, so the caller reads the final name there.
    return mkostemp(temporaryPath.data(), O_CLOEXEC);
}

void RemoveStaleTemporaryFiles(const std::string& path)
{
    const size_t slash = path.rfind('/');
    // "save.dat" is looked for in ".", "/save.dat" in "/" and "/a/save.dat" in "/a".
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const std::string_view name =
        slash == std::string::npos ? std::string_view(path) : std::string_view(path).substr(slash + 1);
    RemoveStaleTemporaryFilesMatching(folder, [name](std::string_view target) { return target == name; });
}

void RemoveStaleTemporaryFilesIn(const std::string& folder, bool (*isTargetName)(std::string_view name))
{
    RemoveStaleTemporaryFilesMatching(folder, isTargetName);
}
