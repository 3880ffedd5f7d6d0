// Path-level create, delete and move operations.
#include "Runtime/FileSystem/PathOperations.h"

#include <cstring>
#include <string>

#include "Runtime/FileSystem/FileCopy.h"
#include "Runtime/FileSystem/FileEntry.h"
#include "Runtime/FileSystem/FileFunctions.h"
#include "Runtime/Support/ArgumentChecks.h"
#include "Runtime/Support/PathNames.h"

namespace
{
std::string ToLowerAscii(const char* text)
{
    std::string lowered(text);
    for (char& c : lowered)
    {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return lowered;
}

bool MovePaths(const char* source, const char* destination)
{
    FileEntry sourceEntry(source);
    FileEntry destinationEntry(destination);
    return MoveFileOrDirectory(sourceEntry, destinationEntry);
}

// An empty parent (no "/", or only a leading one) counts as existing.
bool ParentExists(const std::string& parent)
{
    return parent.empty() || IsDirectoryCreated(parent.c_str());
}

// Checked once before anything is made: a path the entries refuse would
// otherwise fail only after all its parents were created.
bool FitsFileEntries(const char* path)
{
    return strlen(path) <= kMaxFilePathLength && ToAbsolutePath(path).size() <= kMaxFilePathLength;
}

bool CreateDirectoryAndMissingParents(const char* path)
{
    if (IsDirectoryCreated(path))
        return true;
    const std::string parent = PathGetParent(path);
    if (!ParentExists(parent))
    {
        if (!CreateDirectoryAndMissingParents(parent.c_str()))
            return false;
        if (IsDirectoryCreated(path))
            return true;
        // Relative paths are tested against the current directory but made
        // in the working directory; when the two differ, stop here.
        if (!ParentExists(parent))
            return false;
    }
    return !IsFileCreated(path) && CreateDirectoryAtPath(path);
}
} // namespace

bool CreateDirectoryIfMissing(const char* path)
{
    FileEntry entry(path);
    if (entry.Exists())
        return entry.IsDirectory();
    return entry.CreateAsDirectory();
}

bool CreateFileIfMissing(const char* path)
{
    FileEntry entry(path);
    if (entry.Exists())
        return !entry.IsDirectory();
    return entry.CreateAsFile();
}

bool DeleteIfExists(const char* path, bool recursive)
{
    FileEntry entry(path);
    return entry.Exists() && entry.Delete(recursive);
}

bool MoveFileOrDirectoryAtPath(const char* source, const char* destination)
{
    if (IsMissingPointer(source, "MoveFileOrDirectoryAtPath") ||
        IsMissingPointer(destination, "MoveFileOrDirectoryAtPath"))
        return false;
    const std::string parent = PathGetParent(destination);
    if (!parent.empty())
    {
        FileEntry parentEntry(parent.c_str());
        if (!parentEntry.Exists() || !parentEntry.IsDirectory())
            return false;
    }
    // A change of letter case only must go ahead even where names compare
    // without case, so that the destination looks like it exists already.
    if (ToLowerAscii(source) != ToLowerAscii(destination) && IsDirectoryCreated(destination))
        return false;
    return MovePaths(source, destination);
}

bool CreateDirectoryWithParents(const char* path)
{
    if (IsMissingPointer(path, "CreateDirectoryWithParents"))
        return false;
    if (!FitsFileEntries(path))
    {
        LogPathTooLong(path, __LINE__);
        return false;
    }
    return CreateDirectoryAndMissingParents(path);
}
