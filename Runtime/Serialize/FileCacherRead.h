// FileCacherRead: a cache reader over a file, with two block buffers filled
// by background reads and read-ahead of the block after the one locked.
// A block hands out only the bytes its read delivered: a failed or short
// read gives an empty block, which the block reader reports as corruption.
#pragma once

#include <string>

#include "Runtime/Memory/StlAllocator.h"
#include "Runtime/Serialize/CacheReaderBase.h"

class FileReadCommand;
class FileReadService;

class FileCacherRead : public CacheReaderBase
{
public:
    FileCacherRead(FileReadService& service, const char* path, size_t blockSize);
    ~FileCacherRead() override;
    FileCacherRead(const FileCacherRead&) = delete;
    FileCacherRead& operator=(const FileCacherRead&) = delete;

    bool DirectRead(void* destination, size_t position, size_t size) override;
    void LockCacheBlock(size_t block, const uint8_t*& begin, const uint8_t*& end) override;
    void UnlockCacheBlock(size_t block) override;
    size_t GetCacheSize() const override { return m_BlockSize; }
    const char* GetPathName() const override { return m_Path.c_str(); }
    size_t GetFileLength() const override { return m_FileSize; }

private:
    struct CacheSlot
    {
        uint8_t* buffer = nullptr;
        int64_t block = -1;
        size_t requested = 0;
        bool locked = false;
        FileReadCommand* command = nullptr;
    };

    CacheSlot& FindBlock(size_t block);
    void Refill(CacheSlot& slot, size_t block);

    FileReadService& m_Service;
    size_t m_BlockSize;
    size_t m_FileSize = 0;
    std::basic_string<char, std::char_traits<char>, stl_allocator<char, kMemFileId>> m_Path;
    CacheSlot m_Slots[2];
    FileReadCommand* m_DirectCommand;
};
