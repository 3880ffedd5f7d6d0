// Block storage of memory files.
#include "Runtime/FileSystem/MultiBlocksMemoryFileData.h"

#include <algorithm>
#include <cstring>

// Holds the content in blocks of equal size that are allocated on first use; a null block stands
// for zeros, so extending a file costs only pointers. Byte p lives in block p / m_BlockSize at
// offset p % m_BlockSize. Each operation takes the mutex, and Lock keeps it until Unlock, handing
// out the first block itself when the content fits in it and a contiguous copy otherwise.
MultiBlocksMemoryFileData::MultiBlocksMemoryFileData(MemLabelIdentifier label, uint64_t blockSize)
    : MemoryFileData(label), m_BlockSize(blockSize), m_Blocks(label)
{
    m_Blocks.reserve(64);
}

MultiBlocksMemoryFileData::~MultiBlocksMemoryFileData()
{
    FreeBlocksFrom(0);
}

void MultiBlocksMemoryFileData::FreeBlocksFrom(size_t first)
{
    for (size_t i = first; i < m_Blocks.size(); ++i)
        LabelFree(m_Blocks[i], GetMemoryLabel());
    // The minimum keeps a start past the end from growing the array with uninitialized pointers.
    m_Blocks.resize_uninitialized(std::min(first, m_Blocks.size()));
}

uint8_t* MultiBlocksMemoryFileData::BlockForWriting(size_t index)
{
    if (m_Blocks[index] == nullptr)
    {
        // Bytes of a fresh block that no write reached must read as zeros.
        m_Blocks[index] = static_cast<uint8_t*>(LabelAlloc(m_BlockSize, 16, GetMemoryLabel()));
        memset(m_Blocks[index], 0, m_BlockSize);
    }
    return m_Blocks[index];
}

bool MultiBlocksMemoryFileData::Lock(void*& data)
{
    m_Mutex.Lock();
    data = nullptr;
    // Empty content still succeeds with the mutex held, so Unlock must follow even for a null
    // pointer.
    if (m_Length == 0)
        return true;
    if (m_Length <= m_BlockSize)
    {
        // A length set without writing leaves the block unallocated, and the
        // caller is owed its bytes.
        data = BlockForWriting(0);
        return true;
    }
    // The allocator reports a failure itself.
    void* copy = LabelAlloc(static_cast<size_t>(m_Length), 16, GetMemoryLabel());
    if (copy == nullptr)
    {
        // On failure the mutex is given back here, so the caller must not call Unlock.
        m_Mutex.Unlock();
        return false;
    }
    // Read takes the mutex again on this thread, so the mutex has to be recursive.
    Read(0, m_Length, copy);
    data = copy;
    return true;
}

void MultiBlocksMemoryFileData::Unlock(void* data)
{
    // Any pointer other than the first block is a copy made by Lock and is freed; the block itself
    // stays with the storage.
    if (data != nullptr && (m_Blocks.empty() || data != m_Blocks[0]))
        LabelFree(data, GetMemoryLabel());
    m_Mutex.Unlock();
}

uint64_t MultiBlocksMemoryFileData::Read(uint64_t position, uint64_t size, void* buffer)
{
    Mutex::AutoLock lock(m_Mutex);
    // This also keeps the subtraction below from wrapping around.
    if (position >= m_Length)
        return 0;
    size = std::min(size, m_Length - position);
    uint8_t* out = static_cast<uint8_t*>(buffer);
    uint64_t copied = 0;
    while (copied < size)
    {
        const uint64_t at = position + copied;
        const size_t block = static_cast<size_t>(at / m_BlockSize);
        if (block >= m_Blocks.size())
            break;
        const uint64_t offset = at % m_BlockSize;
        // A chunk ends at the block's end or the request's. With blocks of 100 bytes, reading 50
        // bytes at 80 copies 20 from block 0, then 30 from block 1.
        const uint64_t chunk = std::min(size - copied, m_BlockSize - offset);
        if (m_Blocks[block] != nullptr)
            memcpy(out + copied, m_Blocks[block] + offset, chunk);
        else
            memset(out + copied, 0, chunk);
        copied += chunk;
    }
    return copied;
}

uint64_t MultiBlocksMemoryFileData::Write(uint64_t position, uint64_t size, const void* buffer)
{
    Mutex::AutoLock lock(m_Mutex);
    if (!CheckLength(position, size))
        return 0;
    const size_t needed = static_cast<size_t>((position + size) / m_BlockSize + 1);
    // Blocks skipped by a gap stay null and read as zeros.
    if (m_Blocks.size() < needed)
        m_Blocks.resize_initialized(needed, nullptr);
    const uint8_t* in = static_cast<const uint8_t*>(buffer);
    uint64_t copied = 0;
    while (copied < size)
    {
        const uint64_t at = position + copied;
        const size_t block = static_cast<size_t>(at / m_BlockSize);
        const uint64_t offset = at % m_BlockSize;
        const uint64_t chunk = std::min(size - copied, m_BlockSize - offset);
        memcpy(BlockForWriting(block) + offset, in + copied, chunk);
        copied += chunk;
    }
    // Overwriting inside the file keeps its length. A write of 0 bytes past the end still extends
    // the file to that position.
    m_Length = std::max(m_Length, position + size);
    return size;
}

bool MultiBlocksMemoryFileData::SetLength(uint64_t length)
{
    Mutex::AutoLock lock(m_Mutex);
    if (!CheckLength(length, 0))
        return false;
    // The block cut by the new end keeps its old bytes past it; clear them
    // so a later extension reads zeros, not data that was truncated away.
    const uint64_t tail = length % m_BlockSize;
    const size_t cut = static_cast<size_t>(length / m_BlockSize);
    if (length < m_Length && tail != 0 && cut < m_Blocks.size() && m_Blocks[cut] != nullptr)
        memset(m_Blocks[cut] + tail, 0, m_BlockSize - tail);
    // Rounds up to whole blocks: with blocks of 100 bytes, a length of 200 keeps 2, 201 keeps 3
    // and 0 keeps none.
    const size_t kept = static_cast<size_t>((length + m_BlockSize - 1) / m_BlockSize);
    if (kept < m_Blocks.size())
        FreeBlocksFrom(kept);
    else
        m_Blocks.resize_initialized(kept, nullptr);
    m_Length = length;
    return true;
}

uint64_t MultiBlocksMemoryFileData::Size()
{
    Mutex::AutoLock lock(m_Mutex);
    return m_Length;
}
