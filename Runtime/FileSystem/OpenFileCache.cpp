// The read manager's cache of open files.
#include "Runtime/FileSystem/OpenFileCache.h"

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/FileSystem/FileSystemHandler.h"

// Keeps recently read files open in a fixed set of slots keyed by exact path. Each lookup advances
// a use counter that stamps the slot it returns, so the smallest stamp marks the one to reuse. A
// returned pointer stays owned by the cache and refers to another file once its slot is reused.
VfsFile* OpenFileCache::Open(const std::string& path)
{
    ++m_UseCounter;
    Slot* oldest = &m_Slots[0];
    for (Slot& slot : m_Slots)
    {
        if (!slot.path.empty() && slot.path == path)
        {
            slot.stamp = m_UseCounter;
            return &slot.file;
        }
        if (slot.stamp < oldest->stamp)
            oldest = &slot;
    }
    Clear(*oldest);
    if (!oldest->file.OpenPath(path.c_str(), kFilePermissionRead, 0))
    {
        LogError(FormatString("Could not open file %s for read", path.c_str()).c_str(), __LINE__);
        return nullptr;
    }
    oldest->path = path;
    oldest->stamp = m_UseCounter;
    return &oldest->file;
}

void OpenFileCache::Clear(Slot& slot)
{
    if (slot.file.IsOpen())
        slot.file.Close();
    slot.path.clear();
    // Stamp 0 puts an emptied slot first in line for the next new path.
    slot.stamp = 0;
}

void OpenFileCache::CloseFile(const std::string& path)
{
    for (Slot& slot : m_Slots)
    {
        if (!slot.path.empty() && slot.path == path)
            Clear(slot);
    }
}

void OpenFileCache::CloseAll()
{
    for (Slot& slot : m_Slots)
        Clear(slot);
}
