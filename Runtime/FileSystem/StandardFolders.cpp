// The standard folders, from the local handler and the host layer.
#include "Runtime/FileSystem/StandardFolders.h"

#include "Platform/Host/StandardPaths.h"
#include "Runtime/FileSystem/FileFunctions.h"
#include "Runtime/FileSystem/FileSystem.h"
#include "Runtime/FileSystem/PathOperations.h"
#include "Runtime/Support/PathNames.h"

namespace
{
// Resolves folder paths, creating the per-user ones on request. Those go through EnsureUserFolder,
// which passes an empty path through and turns a failed creation into an empty string, so callers
// test a single value. The bundle paths are only composed, without a check that they exist.
std::string EnsureUserFolder(const std::string& folder)
{
    if (folder.empty())
        return folder;
    if (!IsDirectoryCreated(folder.c_str()) && !CreateDirectoryWithParents(folder.c_str()))
        return std::string();
    return folder;
}
} // namespace

std::string GetApplicationContentsPath()
{
    FileSystem* fileSystem = GetFileSystem();
    return fileSystem != nullptr ? fileSystem->GetApplicationContentsPath() : std::string();
}

std::string GetDataPath()
{
    return PathJoin(GetApplicationContentsPath(), "Data");
}

std::string GetPersistentDataPath()
{
    return EnsureUserFolder(GetDocumentsFolderPath());
}

std::string GetTemporaryCachePath()
{
    return EnsureUserFolder(GetCachesFolderPath());
}
