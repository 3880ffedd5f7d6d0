// Blocks of a block-list reader; the last one is cut at the stream length.
#include "Runtime/Serialize/MemoryCacherReadBlocks.h"

void MemoryCacherReadBlocks::LockCacheBlock(size_t block, const uint8_t*& begin, const uint8_t*& end)
{
    const size_t start = block * m_BlockSize;
    if (block >= m_Length / m_BlockSize + 1 || start >= m_Length)
    {
        begin = end = nullptr;
        return;
    }
    const size_t left = m_Length - start;
    begin = m_Blocks[block];
    end = begin + (left < m_BlockSize ? left : m_BlockSize);
}
