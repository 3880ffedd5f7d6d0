// The listing filter shared by the handlers.
#include "Runtime/FileSystem/FileEntryInfo.h"

#include <cstring>

// Decides which listed items a filter drops, and stores paths in the fixed-size records.
bool IsRejectedByFilter(const FileEntryInfo& info, const char* name, uint32_t flags)
{
    if ((flags & kRejectDotNames) != 0 && name[0] == '.')
        return true;
    // The item's kind picks two bits and its visibility one of them: flags of 4 drop a hidden
    // directory but keep a hidden file, which tests bit 2.
    const uint32_t hiddenBit = info.isDirectory ? kRejectHiddenDirectories : kRejectHiddenFiles;
    const uint32_t visibleBit = info.isDirectory ? kRejectVisibleDirectories : kRejectVisibleFiles;
    return (flags & (info.isHidden ? hiddenBit : visibleBit)) != 0;
}

bool StoreFileEntryInfoPath(FileEntryInfo& info, const char* path)
{
    const size_t length = strlen(path);
    if (length > kMaxFilePathLength)
        return false;
    memcpy(info.path, path, length + 1);
    return true;
}
