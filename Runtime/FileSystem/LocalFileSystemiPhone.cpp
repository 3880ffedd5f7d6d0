// The application's folders as the local handler reports them.
#include "Runtime/FileSystem/LocalFileSystemiPhone.h"

#include <cstdlib>
#include <sys/stat.h>

#include "Platform/Host/StandardPaths.h"
#include "Runtime/Core/ConsoleOutput.h"
#include "Runtime/FileSystem/FileFunctions.h"
#include "Runtime/Support/PathNames.h"

// Each path builds on the one before it: the contents folder is the bundle path itself, the data
// folder sits inside it and the managed folder inside that. With a bundle at /x/App, the managed
// folder is /x/App/Data/Managed. The user config folder depends on the HOME environment variable
// instead, and is the one folder that may be created while being asked for.
std::string LocalFileSystemiPhone::GetApplicationPath()
{
    return GetAppBundlePath();
}

std::string LocalFileSystemiPhone::GetApplicationContentsPath()
{
    return GetApplicationPath();
}

std::string LocalFileSystemiPhone::GetManagedFolder()
{
    return PathJoin(GetDataFolder(), "Managed");
}

std::string LocalFileSystemiPhone::GetDataFolder()
{
    return PathJoin(GetApplicationContentsPath(), "Data");
}

std::string LocalFileSystemiPhone::GetCachesFolder()
{
    return GetCachesFolderPath();
}

std::string LocalFileSystemiPhone::GetUserConfigFolder()
{
    return EnsureUserConfigFolder();
}

std::string LocalFileSystemiPhone::EnsureUserConfigFolder()
{
    const char* home = getenv("HOME");
    // Without a home folder there is nothing to build on, so the caller gets an empty path.
    if (home == nullptr || home[0] == '\0')
        return std::string();
    std::string folder = PathJoin(home, ".config/moxel3d");
    if (!IsDirectoryCreated(folder.c_str()))
    {
        PrintConsole("Creating user config folder: %s\n", folder.c_str());
        // Mode 0700 lets only the owner list or enter the folder.
        mkdir(folder.c_str(), 0700);
    }
    return folder;
}

std::string LocalFileSystemiPhone::GetLastErrorString()
{
    return std::string();
}
