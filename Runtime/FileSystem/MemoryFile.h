// MemoryFile: a memory file opened through an entry. It holds one reference
// to the file's storage and its own position; one thread uses it at a time.
#pragma once

#include <cstdint>

#include "Runtime/Memory/MemoryLabels.h"

class MemoryFileData;

class MemoryFile
{
public:
    // Without storage the file makes an empty storage of its own.
    MemoryFile(MemoryFileData* storage, int32_t mode, MemLabelIdentifier label);
    ~MemoryFile();
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    bool IsOpen() const { return m_Storage != nullptr; }
    bool Close();

    // Reading at or past the end succeeds with a count of 0.
    bool ReadAt(uint64_t position, uint64_t size, void* buffer, uint64_t& count);
    bool Read(uint64_t size, void* buffer, uint64_t& count);
    bool WriteAt(uint64_t position, uint64_t size, const void* buffer, uint64_t& count);
    bool Write(uint64_t size, const void* buffer, uint64_t& count);
    // The end origin counts the offset backwards from the end; a target past
    // the end is refused.
    bool Seek(int64_t offset, int32_t origin);
    uint64_t Position() const { return m_Position; }
    bool SetLength(uint64_t length);
    uint64_t Size() const;

private:
    MemoryFileData* m_Storage;
    int32_t m_Mode;
    MemLabelIdentifier m_Label;
    uint64_t m_Position = 0;
};
