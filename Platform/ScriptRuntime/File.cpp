/*
 * Gives scripts whole-file operations on top of POSIX calls and the host's bounded read and file
 * replacement helpers. The public reads and writes funnel into ReadBytes and WriteBytes, which
 * work on plain bytes; text is decoded or encoded around them. Each operation is tried first, and
 * the file system is examined only after a failure, to choose which script exception to raise.
 */
#include "Platform/ScriptRuntime/File.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Host/BoundedFileRead.h"
#include "Platform/Host/FileReplacement.h"
#include "Platform/ScriptRuntime/Exception.h"
#include "Platform/ScriptRuntime/Path.h"
#include "Platform/ScriptRuntime/TextEncoding.h"

namespace ostrac
{
namespace
{
[[noreturn]] void RaiseFileMissing(const std::string& path)
{
    const std::string message = "Could not find file '" + path + "'.";
    Raise<FileNotFoundException>(message.c_str());
}

[[noreturn]] void RaiseMissing(const std::string& path)
{
    const std::string message = "Could not find a part of the path '" + path + "'.";
    Raise<DirectoryNotFoundException>(message.c_str());
}

// The folder a path names its file in, for telling a missing file from a
// missing folder.
bool FolderOfExists(const std::string& path)
{
    struct stat info;
    // stat follows symbolic links, so a link to a folder counts as a folder.
    return stat(Path::FolderOf(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::vector<uint8_t> ReadBytes(const String* path, size_t limit)
{
    const std::string file = PathArgument(path);
    std::vector<uint8_t> bytes;
    if (ReadFileUpTo(file, limit, bytes))
        return bytes;
    struct stat info;
    // The folder is tested before the file is blamed: for "a/b.txt" a missing "a" raises
    // DirectoryNotFoundException, and an existing "a" without "b.txt" raises
    // FileNotFoundException.
    if (stat(file.c_str(), &info) != 0)
    {
        if (!FolderOfExists(file))
            RaiseMissing(file);
        RaiseFileMissing(file);
    }
    // With the default limit of 16 * 1024 * 1024 the text reads "it is larger than 16777216
    // bytes".
    const std::string message = "The file '" + file + "' was not read: " +
                                (S_ISREG(info.st_mode) ? "it is larger than " + std::to_string(limit) + " bytes"
                                                       : std::string("it is not a regular file"));
    Raise<IOException>(message.c_str());
}

void WriteBytes(const String* path, std::string_view bytes)
{
    const std::string file = PathArgument(path);
    std::string error;
    if (ReplaceFileContent(file, bytes, TemporaryNaming::kTmpSuffix, error))
        return;
    if (!FolderOfExists(file))
        RaiseMissing(file);
    Raise<IOException>(error.c_str());
}
}  // namespace

bool File::Exists(const String* path)
{
    struct stat info;
    return path != nullptr && stat(Utf8(path).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

void File::Delete(const String* path)
{
    const std::string file = PathArgument(path);
    // ENOENT alone does not tell a missing file from a missing folder. With the folder present the
    // file is already gone, which counts as success.
    if (unlink(file.c_str()) == 0 || (errno == ENOENT && FolderOfExists(file)))
        return;
    // ENOTDIR means that a part of the path before the last name is not a folder, as in "a.txt/b"
    // where "a.txt" is a file.
    if (errno == ENOENT || errno == ENOTDIR)
        RaiseMissing(file);
    const std::string message = "Could not delete '" + file + "': " + std::strerror(errno);
    Raise<IOException>(message.c_str());
}

void File::Move(const String* sourceFileName, const String* destFileName)
{
    const std::string source = PathArgument(sourceFileName);
    const std::string destination = PathArgument(destFileName);
    // RENAME_NOREPLACE makes the kernel refuse an existing destination within the rename itself,
    // so no other process can create the file between a check and the move. The refusal (EEXIST)
    // ends in the IOException below.
    if (renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, destination.c_str(), RENAME_NOREPLACE) == 0)
        return;
    // ENOENT can come from either path, so the destination's folder is tested first. If that
    // folder exists, the source is reported as a missing file, even when it is the source's folder
    // that is missing.
    if (errno == ENOENT && !FolderOfExists(destination))
        RaiseMissing(destination);
    if (errno == ENOENT)
        RaiseFileMissing(source);
    const std::string message = "Could not move '" + source + "' to '" + destination + "': " + std::strerror(errno);
    Raise<IOException>(message.c_str());
}

Array<uint8_t> File::ReadAllBytes(const String* path) { return ReadAllBytes(path, kMaxFileReadBytes); }

Array<uint8_t> File::ReadAllBytes(const String* path, size_t limit) { return ToByteArray(ReadBytes(path, limit)); }

Ref<String> File::ReadAllText(const String* path) { return ReadAllText(path, kMaxFileReadBytes); }

Ref<String> File::ReadAllText(const String* path, size_t limit)
{
    return DecodeDetectingByteOrderMark(ReadBytes(path, limit));
}

void File::WriteAllBytes(const String* path, const Array<uint8_t>& bytes)
{
    if (!bytes)
        RaiseArgumentNull("bytes");
    WriteBytes(path,
               std::string_view(reinterpret_cast<const char*>(bytes.begin()), static_cast<size_t>(bytes.Length())));
}

void File::WriteAllText(const String* path, const String* contents)
{
    // The view passed on points into this string, so it must stay a named local until WriteBytes
    // returns.
    const Utf8String text = StringToUtf8(contents);
    WriteBytes(path, std::string_view(text.data(), text.size()));
}
}  // namespace ostrac
