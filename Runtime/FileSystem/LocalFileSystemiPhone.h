// LocalFileSystemiPhone: the one local handler instance; it answers where the
// application's folders are, through the host layer.
#pragma once

#include "Runtime/FileSystem/LocalFileSystemPosix.h"

class LocalFileSystemiPhone : public LocalFileSystemPosix
{
public:
    std::string GetApplicationPath() override;
    // The bundle folder is the contents folder on this platform.
    std::string GetApplicationContentsPath() override;
    std::string GetManagedFolder() override;
    std::string GetDataFolder() override;
    std::string GetCachesFolder() override;
    std::string GetUserConfigFolder() override;
    std::string EnsureUserConfigFolder() override;
    // Always empty on this platform.
    std::string GetLastErrorString() override;
};
