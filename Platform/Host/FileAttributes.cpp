// The backup-exclusion mark as a "user." extended attribute.
#include "Platform/Host/FileAttributes.h"

#include <sys/xattr.h>

const char* const kExcludeFromBackupAttributeName = "user.pellmora.exclude-from-backup";

namespace
{
constexpr uint32_t kExcludeFromBackupBits = 1u | 8u;
}

bool SetExcludeFromBackupAttribute(const char* path, bool exclude)
{
    if (path == nullptr)
        return false;
    if (exclude)
    {
        const unsigned char value = 1;
        // Flags of 0 create the attribute or replace it, so marking a file twice succeeds.
        return setxattr(path, kExcludeFromBackupAttributeName, &value, 1, 0) == 0;
    }
    return removexattr(path, kExcludeFromBackupAttributeName) == 0;
}

bool SetFileNoBackup(const char* path, uint32_t mask, uint32_t flags)
{
    // Decided before the path is looked at, so an unselected mark succeeds even with a null path.
    if ((mask & kExcludeFromBackupBits) == 0)
        return true;
    // Either bit in flags will do, whichever one mask selected: mask 1 with flags 8 sets the mark.
    return SetExcludeFromBackupAttribute(path, (flags & kExcludeFromBackupBits) != 0);
}
