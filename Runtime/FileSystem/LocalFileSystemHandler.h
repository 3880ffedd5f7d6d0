// The local handler family's own operations: where the platform's folders
// are, on top of the handler interface.
#pragma once

#include <string>

#include "Runtime/FileSystem/FileSystemHandler.h"

class LocalFileSystemHandler : public FileSystemHandler
{
public:
    virtual std::string GetApplicationPath() = 0;
    virtual std::string GetApplicationContentsPath() = 0;
    virtual std::string GetManagedFolder() = 0;
    virtual std::string GetDataFolder() = 0;
    virtual std::string GetCachesFolder() = 0;
    virtual std::string GetUserConfigFolder() = 0;
    // Creates the user config folder under HOME when missing; empty without HOME.
    virtual std::string EnsureUserConfigFolder() = 0;
    virtual std::string GetLastErrorString() = 0;
};
