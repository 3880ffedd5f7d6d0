// Default behaviour of cache readers and the generic block-wise copy.
#include "Runtime/Serialize/CacheReaderBase.h"

#include <cstring>

#include "Runtime/Core/LogMessage.h"

// Fallback for backends without addressable memory: it logs and answers null, so callers must test
// the result before reading through it.
const uint8_t* CacheReaderBase::GetAddressOfMemory() const
{
    LogError("GetAddressOfMemory called on CacheReaderBase which does not support it");
    return nullptr;
}

bool ReadFromCacher(CacheReaderBase& cacher, void* destination, size_t position, size_t size)
{
    const size_t blockSize = cacher.GetCacheSize();
    uint8_t* out = static_cast<uint8_t*>(destination);
    while (size > 0)
    {
        // With 4096-byte blocks, position 5000 gives block 1 and offset 904; a 4000-byte copy
        // takes 3192 bytes there and 808 from block 2.
        const size_t block = position / blockSize;
        const size_t offset = position - block * blockSize;
        const uint8_t* begin = nullptr;
        const uint8_t* end = nullptr;
        cacher.LockCacheBlock(block, begin, end);
        const size_t length = begin != nullptr && end > begin ? static_cast<size_t>(end - begin) : 0;
        const size_t count = offset < length ? (size < length - offset ? size : length - offset) : 0;
        if (count > 0)
            std::memcpy(out, begin + offset, count);
        // Unlocked before the failure test, so an empty or short block is released too.
        cacher.UnlockCacheBlock(block);
        if (count == 0)
            return false;
        out += count;
        position += count;
        size -= count;
    }
    return true;
}
