// FileAccessor: one open file. It keeps its own copy of the entry and
// forwards the data operations to the entry's accessor handler; it closes the
// file when it is destroyed.
#pragma once

#include <cstdint>

#include "Runtime/FileSystem/FileEntry.h"

class FileAccessor
{
public:
    FileAccessor() = default;
    ~FileAccessor();
    FileAccessor(const FileAccessor&) = delete;
    FileAccessor& operator=(const FileAccessor&) = delete;

    // Opens a copy of the entry (bound again by its handler). A file still
    // open through this accessor is closed first.
    bool Open(const FileEntry& entry, int32_t permission);
    // The same, but the owner of the entry's path is chosen afresh.
    bool OpenByPath(const FileEntry& entry, int32_t permission);
    // True when the accessor was never opened.
    bool Close();

    bool Read(uint64_t size, void* buffer, uint64_t& count);
    bool ReadAt(uint64_t position, uint64_t size, void* buffer, uint64_t& count);
    bool Write(uint64_t size, const void* buffer, uint64_t& count);
    bool WriteAt(uint64_t position, uint64_t size, const void* buffer, uint64_t& count);
    bool Seek(int64_t offset, int32_t origin);
    uint64_t Size();

private:
    bool OpenBoundEntry(int32_t permission);

    FileEntry m_Entry;
    // Set before the handler is asked, so also after a failed open.
    bool m_Opened = false;
};
