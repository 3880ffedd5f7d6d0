// The slow paths of CachedBlockWriter: moving on to the next block and
// finishing the stream; the default behaviour of its destinations.
#include "Runtime/Serialize/CachedBlockWriter.h"

#include "Runtime/Core/LogMessage.h"

const uint8_t* CacheWriterBase::GetAddressOfMemory() const
{
    LogError("GetAddressOfMemory called on CacheWriterBase which does not support it");
    return nullptr;
}

void CachedBlockWriter::InitWrite(CacheWriterBase& cacher)
{
    m_Cacher = &cacher;
    m_BlockSize = cacher.GetCacheSize();
    m_BlockIndex = -1;
    m_Failed = false;
    LockBlock(0);
}

bool CachedBlockWriter::CompleteWriting()
{
    const size_t size = GetPosition();
    if (m_BlockIndex >= 0)
        m_Cacher->UnlockCacheBlock(static_cast<size_t>(m_BlockIndex));
    m_BlockIndex = -1;
    m_Block = nullptr;
    m_Length = 0;
    const bool completed = m_Cacher->CompleteWriting(size);
    return completed && !m_Failed;
}

void CachedBlockWriter::WriteBytes(const void* source, size_t size)
{
    // An empty container has no storage to copy from.
    if (size == 0)
        return;
    if (size < m_Length - m_Offset)
    {
        std::memcpy(m_Block + m_Offset, source, size);
        m_Offset += size;
        return;
    }
    WriteAcrossBlocks(source, size);
}

void CachedBlockWriter::WriteAcrossBlocks(const void* source, size_t size)
{
    const uint8_t* in = static_cast<const uint8_t*>(source);
    while (size > 0 && !m_Failed)
    {
        const size_t count = size < m_Length - m_Offset ? size : m_Length - m_Offset;
        std::memcpy(m_Block + m_Offset, in, count);
        in += count;
        size -= count;
        m_Offset += count;
        if (m_Offset == m_Length)
            LockBlock(static_cast<size_t>(m_BlockIndex) + 1);
    }
}

void CachedBlockWriter::Align()
{
    while (m_Offset % 4 != 0 && !m_Failed)
        WriteByte(0);
}

void CachedBlockWriter::LockBlock(size_t block)
{
    if (m_BlockIndex >= 0)
        m_Cacher->UnlockCacheBlock(static_cast<size_t>(m_BlockIndex));
    uint8_t* begin = nullptr;
    uint8_t* end = nullptr;
    m_Cacher->LockCacheBlock(block, begin, end);
    m_BlockIndex = static_cast<int64_t>(block);
    m_BlockStart = block * m_BlockSize;
    m_Block = begin;
    m_Offset = 0;
    m_Length = begin != nullptr && end > begin ? static_cast<size_t>(end - begin) : 0;
    if (m_Length > m_BlockSize)
        m_Length = m_BlockSize;
    if (m_Length == 0 && !m_Failed)
    {
        // Nothing more can be stored; the rest of the stream is dropped and
        // CompleteWriting reports the failure.
        LogError("Serialization writer could not get a block to write to");
        m_Failed = true;
    }
}
