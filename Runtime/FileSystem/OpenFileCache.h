// OpenFileCache: the read manager's five open files, reused between commands
// so that consecutive reads of one file do not reopen it; the least recently
// used one makes room for a new path. Used by one thread only.
#pragma once

#include <cstdint>
#include <string>

#include "Runtime/FileSystem/VfsFile.h"

class OpenFileCache
{
public:
    static constexpr int kSlotCount = 5;

    // The open file for the path, opened for reading when needed; null (with
    // "Could not open file %s for read" logged) when it cannot be opened.
    VfsFile* Open(const std::string& path);
    void CloseFile(const std::string& path);
    void CloseAll();

private:
    struct Slot
    {
        VfsFile file;
        std::string path;
        uint32_t stamp = 0;
    };

    void Clear(Slot& slot);

    Slot m_Slots[kSlotCount];
    uint32_t m_UseCounter = 0;
};
