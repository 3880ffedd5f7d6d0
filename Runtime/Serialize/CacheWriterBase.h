// CacheWriterBase: a growable destination handed out in fixed-size blocks,
// the only sink a CachedBlockWriter writes to.
#pragma once

#include <cstddef>
#include <cstdint>

class CacheWriterBase
{
public:
    virtual ~CacheWriterBase() = default;

    // Called once at the end with the total number of bytes written.
    virtual bool CompleteWriting(size_t size) = 0;
    // Makes a block writable, growing the storage as needed; end - begin is
    // the block size, or 0 when no storage could be had.
    virtual void LockCacheBlock(size_t block, uint8_t*& begin, uint8_t*& end) = 0;
    virtual void UnlockCacheBlock(size_t block) = 0;
    virtual size_t GetCacheSize() const = 0;
    virtual const char* GetPathName() const = 0;
    virtual size_t GetFileLength() const = 0;
    virtual const uint8_t* GetAddressOfMemory() const;
};
