// Blocks of a memory cache reader are windows of the source array.
#include "Runtime/Serialize/MemoryCacheReader.h"

#include <cstring>

bool MemoryCacheReader::DirectRead(void* destination, size_t position, size_t size)
{
    const size_t length = m_Data.size();
    if (position > length || size > length - position)
        return false;
    // An empty array may have no storage, so a zero-byte read skips the copy.
    if (size > 0)
        std::memcpy(destination, m_Data.data() + position, size);
    return true;
}

void MemoryCacheReader::LockCacheBlock(size_t block, const uint8_t*& begin, const uint8_t*& end)
{
    const size_t length = m_Data.size();
    const size_t start = block * kCacheSize;
    // The first test rejects block numbers whose product with kCacheSize could wrap to a small
    // start. With 600 bytes, blocks 0 to 2 are accepted, and block 2 covers the 88 bytes from 512.
    if (block < length / kCacheSize + 1 && start < length)
    {
        begin = m_Data.data() + start;
        end = begin + (length - start < kCacheSize ? length - start : kCacheSize);
    }
    else
        begin = end = nullptr;
    // Counted for an empty block too, so every lock needs its unlock.
    ++m_LockCount;
}

void MemoryCacheReader::UnlockCacheBlock(size_t)
{
    --m_LockCount;
}
