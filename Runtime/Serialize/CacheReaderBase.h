// CacheReaderBase: a stream handed out in fixed-size blocks, the only source
// a CachedBlockReader reads from; and ReadFromCacher, the block-wise copy.
#pragma once

#include <cstddef>
#include <cstdint>

class CacheReaderBase
{
public:
    virtual ~CacheReaderBase() = default;

    // Copies size bytes at an absolute stream position, bypassing the blocks.
    // False when the stream could not deliver all of them.
    virtual bool DirectRead(void* destination, size_t position, size_t size) = 0;
    // Makes a block available; end - begin is the number of valid bytes,
    // 0 for a block past the end of the stream.
    virtual void LockCacheBlock(size_t block, const uint8_t*& begin, const uint8_t*& end) = 0;
    virtual void UnlockCacheBlock(size_t block) = 0;
    virtual size_t GetCacheSize() const = 0;
    virtual const char* GetPathName() const = 0;
    virtual size_t GetFileLength() const = 0;
    // Backends whose bytes are not in memory log an error and answer null.
    virtual const uint8_t* GetAddressOfMemory() const;
    // The whole stream as one array, for backends that hold it so: readers
    // then read it in place without locking blocks. Null (the default) for
    // every other backend; never logs.
    virtual const uint8_t* GetResidentBytes() const { return nullptr; }
};

// Copies [position, position + size) block by block: lock, copy, unlock.
// False when a block holds fewer bytes than the range needs.
bool ReadFromCacher(CacheReaderBase& cacher, void* destination, size_t position, size_t size);
