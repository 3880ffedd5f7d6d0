// Contiguous storage of memory files.
#include "Runtime/FileSystem/SingleBlockMemoryFileData.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Memory/LabelAllocation.h"

// Stores a memory file in one buffer and serialises access to it with the inherited mutex. Writes
// and length changes grow the buffer through Reallocate when needed, then zero the gap before the
// length moves. Bytes past the length are undefined until ClearGap or a write sets them.
SingleBlockMemoryFileData::SingleBlockMemoryFileData(MemLabelIdentifier label, void* data, uint64_t size,
                                                     bool takeOwnership)
    : MemoryFileData(label)
{
    if (data != nullptr)
    {
        m_Data = static_cast<uint8_t*>(data);
        m_Length = size;
        m_Capacity = size;
        m_Owned = takeOwnership;
    }
    else if (size != 0 && CheckLength(size, 0))
        Reallocate(size);
}

SingleBlockMemoryFileData::~SingleBlockMemoryFileData()
{
    if (m_Owned)
        LabelFree(m_Data, GetMemoryLabel());
}

bool SingleBlockMemoryFileData::Reallocate(uint64_t capacity)
{
    void* fresh = LabelAlloc(static_cast<size_t>(capacity), 16, GetMemoryLabel(), kAllocateOptionReturnNullIfOutOfMemory);
    if (fresh == nullptr)
        return false;
    // Only bytes up to the length carry over; the old buffer is freed after this copy, and one
    // that belongs to the caller is left alone.
    if (m_Length != 0)
        memcpy(fresh, m_Data, static_cast<size_t>(m_Length));
    if (m_Owned)
        LabelFree(m_Data, GetMemoryLabel());
    m_Data = static_cast<uint8_t*>(fresh);
    m_Capacity = capacity;
    m_Owned = true;
    return true;
}

void SingleBlockMemoryFileData::ClearGap(uint64_t end)
{
    // Shrinking leaves old bytes behind: cut from 100 to 40 bytes, then written at 60, the file
    // must read zeros at 40 to 59.
    if (end > m_Length)
        memset(m_Data + m_Length, 0, static_cast<size_t>(end - m_Length));
}

bool SingleBlockMemoryFileData::Lock(void*& data)
{
    // The mutex stays held until Unlock, so the buffer cannot be moved by another thread
    // meanwhile.
    m_Mutex.Lock();
    data = m_Length != 0 ? m_Data : nullptr;
    return true;
}

void SingleBlockMemoryFileData::Unlock(void*) { m_Mutex.Unlock(); }

uint64_t SingleBlockMemoryFileData::Read(uint64_t position, uint64_t size, void* buffer)
{
    Mutex::AutoLock lock(m_Mutex);
    if (position >= m_Length)
        return 0;
    size = std::min(size, m_Length - position);
    memcpy(buffer, m_Data + position, static_cast<size_t>(size));
    return size;
}

uint64_t SingleBlockMemoryFileData::Write(uint64_t position, uint64_t size, const void* buffer)
{
    Mutex::AutoLock lock(m_Mutex);
    if (!m_Owned)
    {
        if (position >= m_Capacity)
            return 0;
        size = std::min(size, m_Capacity - position);
    }
    if (size == 0 || !CheckLength(position, size))
        return 0;
    const uint64_t end = position + size;
    // Doubling keeps repeated appends cheap: with capacity 100, 10 bytes at 95 end at 105 and
    // reserve 200, while a write ending at 500 reserves 500.
    if (end > m_Capacity && !Reallocate(std::max(m_Capacity * 2, end)))
        return 0;
    // Bytes between the old end and this write were never written.
    ClearGap(position);
    memcpy(m_Data + position, buffer, static_cast<size_t>(size));
    m_Length = std::max(m_Length, end);
    return size;
}

bool SingleBlockMemoryFileData::SetLength(uint64_t length)
{
    Mutex::AutoLock lock(m_Mutex);
    if (!CheckLength(length, 0))
        return false;
    if (length > m_Capacity && !Reallocate(length))
        return false;
    ClearGap(length);
    m_Length = length;
    return true;
}

uint64_t SingleBlockMemoryFileData::Size()
{
    Mutex::AutoLock lock(m_Mutex);
    return m_Length;
}
