// MemoryCacherReadBlocks: a cache reader over a list of equal-sized memory
// blocks (what an object-copy writer leaves behind).
#pragma once

#include "Runtime/Serialize/CacheReaderBase.h"

class MemoryCacherReadBlocks : public CacheReaderBase
{
public:
    // The list holds at least ceil(length / blockSize) blocks; none is owned.
    MemoryCacherReadBlocks(uint8_t* const* blocks, size_t length, size_t blockSize)
        : m_Blocks(blocks), m_Length(length), m_BlockSize(blockSize)
    {
    }

    bool DirectRead(void* destination, size_t position, size_t size) override
    {
        return ReadFromCacher(*this, destination, position, size);
    }
    void LockCacheBlock(size_t block, const uint8_t*& begin, const uint8_t*& end) override;
    void UnlockCacheBlock(size_t) override {}
    size_t GetCacheSize() const override { return m_BlockSize; }
    const char* GetPathName() const override { return "none"; }
    size_t GetFileLength() const override { return m_Length; }
    const uint8_t* GetAddressOfMemory() const override { return m_Blocks[0]; }

private:
    uint8_t* const* m_Blocks;
    size_t m_Length;
    size_t m_BlockSize;
};
