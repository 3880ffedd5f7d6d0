// Growth and trimming of a memory cache writer's array.
#include "Runtime/Serialize/MemoryCacheWriter.h"

#include <cstring>

bool MemoryCacheWriter::CompleteWriting(size_t size)
{
    if (size < m_Data.size())
        m_Data.resize_uninitialized(size);
    if (m_Data.owns_data() && m_Data.capacity() > size)
    {
        // The array cannot shrink in place: move the bytes into exact storage.
        DynamicArray<uint8_t> trimmed(m_Data.get_memory_label());
        trimmed.reserve(size);
        trimmed.resize_uninitialized(size);
        if (size > 0)
            std::memcpy(trimmed.data(), m_Data.data(), size);
        m_Data.swap(trimmed);
    }
    return true;
}

void MemoryCacheWriter::LockCacheBlock(size_t block, uint8_t*& begin, uint8_t*& end)
{
    const size_t needed = (block + 1) * kCacheSize;
    if (m_Data.size() < needed)
        m_Data.resize_uninitialized(needed);
    begin = m_Data.data() + block * kCacheSize;
    end = begin + kCacheSize;
    ++m_LockCount;
}

void MemoryCacheWriter::UnlockCacheBlock(size_t)
{
    --m_LockCount;
}
