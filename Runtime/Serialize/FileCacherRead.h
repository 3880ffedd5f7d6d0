// FileCacherRead: a cache reader over a file, with two block buffers filled
// through the asynchronous read manager and read-ahead of the block after
// the one locked. A block hands out only the bytes its read delivered: a
// failed or short read gives an empty block, which the block reader reports
// as corruption.
#pragma once

#include <string>

#include "Runtime/Memory/StlAllocator.h"
#include "Runtime/Serialize/CacheReaderBase.h"

struct AsyncReadCommand;

class FileCacherRead : public CacheReaderBase
{
public:
    // Reads through the process-wide read manager, which must outlive the
    // cacher. The path is made absolute and the file's size taken now.
    FileCacherRead(const char* path, size_t blockSize);
    // Waits for the reads under way, then has the read manager close the file.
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
        AsyncReadCommand* command = nullptr;
    };

    AsyncReadCommand* CreateCommand() const;
    static bool IsPending(const AsyncReadCommand& command);
    CacheSlot& FindBlock(size_t block);
    void Refill(CacheSlot& slot, size_t block);

    std::basic_string<char, std::char_traits<char>, stl_allocator<char, kMemFileId>> m_Path;
    size_t m_BlockSize;
    size_t m_FileSize = 0;
    CacheSlot m_Slots[2];
    AsyncReadCommand* m_DirectCommand;
};
