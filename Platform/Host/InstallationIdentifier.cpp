/*
 * Gives an installation a random UUID that lasts, by keeping it in a file in the given folder. A
 * valid file is simply read; otherwise a new UUID is written to a temporary file, put in place,
 * and read back. Failures are logged and end in an empty string.
 */
#include "Platform/Host/InstallationIdentifier.h"

#include <sys/stat.h>
#include <unistd.h>
#include <uuid/uuid.h>

#include <cerrno>
#include <cstring>

#include "Platform/Host/BoundedFileRead.h"
#include "Platform/Host/TemporaryFiles.h"
#include "Runtime/Core/LogMessage.h"

const char* const kInstallationIdentifierFileName = "InstallationIdentifier";

namespace
{
constexpr size_t kUuidTextLength = 36;
constexpr mode_t kFolderMode = 0700;

// Reads errno, so it belongs right after the call that failed.
void LogFailure(const std::string& what, const std::string& path)
{
    LogError(("Installation identifier: cannot " + what + " '" + path + "': " + std::strerror(errno)).c_str());
}

// The UUID in the file, lower-cased; empty when the file is absent or holds something else.
std::string ReadIdentifier(const std::string& path, bool* present)
{
    std::string text;
    if (!ReadFileUpTo(path, kUuidTextLength + 1, text, FileLinks::kRefuse))
    {
        // lstat looks at the name itself, so even a symbolic link with no target counts as present
        // and is later replaced.
        struct stat info = {};
        *present = lstat(path.c_str(), &info) == 0;
        return std::string();
    }
    *present = true;
    // Exactly 36 characters pass, alone or followed by a newline.
    if (text.size() < kUuidTextLength || (text.size() > kUuidTextLength && text[kUuidTextLength] != '\n'))
        return std::string();
    text.resize(kUuidTextLength);
    uuid_t value;
    if (uuid_parse(text.c_str(), value) != 0)
        return std::string();
    char lower[kUuidTextLength + 1];
    uuid_unparse_lower(value, lower);
    return lower;
}

// Creates each level in turn: "/a/b" makes "/a", then "/a/b". The search starts at 1 to skip the
// leading slash, and levels that exist are accepted.
bool MakeFolders(const std::string& folder)
{
    for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1))
    {
        const std::string prefix = folder.substr(0, slash);
        if (mkdir(prefix.c_str(), kFolderMode) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            return true;
    }
}

// Writes the text to a private temporary file beside the target and puts it
// in place: linked when the target must not exist yet (a racing process
// keeps its own), renamed over a broken one.
bool KeepIdentifier(const std::string& path, const std::string& text, bool replace)
{
    std::string temporary;
    const int file = CreateTemporaryFileBeside(path, temporary);
    if (file < 0)
    {
        LogFailure("create a file beside", path);
        return false;
    }
    const std::string line = text + "\n";
    // A short write counts as failure, and fsync comes before the file gets its final name, so
    // that name should not appear ahead of its contents.
    const bool written = write(file, line.data(), line.size()) == static_cast<ssize_t>(line.size()) &&
                         fsync(file) == 0;
    close(file);
    bool kept = false;
    // link never overwrites, so EEXIST means another process was first, which counts as kept.
    if (written)
        kept = replace ? rename(temporary.c_str(), path.c_str()) == 0
                       : (link(temporary.c_str(), path.c_str()) == 0 || errno == EEXIST);
    if (!kept)
        LogFailure("write", path);
    // After a link this removes the spare name; after a rename the name is already gone and the
    // call does nothing.
    unlink(temporary.c_str());
    return kept;
}
}  // namespace

std::string ReadOrCreateInstallationIdentifier(const std::string& folder)
{
    if (folder.empty())
        return std::string();
    const std::string path = folder + "/" + kInstallationIdentifierFileName;
    RemoveStaleTemporaryFiles(path);
    bool present = false;
    std::string identifier = ReadIdentifier(path, &present);
    if (!identifier.empty())
        return identifier;
    // A file that is present but unusable is replaced, so only an absent one needs its folders
    // made.
    if (present)
        LogError(("Installation identifier: '" + path + "' holds no identifier; making a new one").c_str());
    else if (!MakeFolders(folder))
    {
        LogFailure("create the folder", folder);
        return std::string();
    }

    uuid_t value;
    uuid_generate_random(value);
    char text[kUuidTextLength + 1];
    uuid_unparse_lower(value, text);
    if (!KeepIdentifier(path, text, present))
        return std::string();
    // Another process may have kept its identifier first: the file decides.
    return ReadIdentifier(path, &present);
}
