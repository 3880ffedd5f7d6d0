// The slow paths of CachedBlockReader: block changes, bounds checks, large
// reads and the corrupted-file report.
#include "Runtime/Serialize/CachedBlockReader.h"

#include <string>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Serialize/CacheReaderBase.h"

namespace
{
// position + size > limit, without overflow.
bool Exceeds(size_t position, size_t size, size_t limit)
{
    // Testing position first keeps the subtraction from wrapping: position 90, size 20, limit 100
    // compares 20 with 10 and exceeds.
    return position > limit || size > limit - position;
}
}

CacheReaderShape CacheReaderShape::Of(const CacheReaderBase& cacher)
{
    CacheReaderShape shape;
    shape.blockSize = cacher.GetCacheSize();
    shape.fileLength = cacher.GetFileLength();
    shape.resident = cacher.GetResidentBytes();
    return shape;
}

void CachedBlockReader::InitRead(CacheReaderBase& cacher, size_t position, size_t size)
{
    InitRead(cacher, CacheReaderShape::Of(cacher), position, size);
}

void CachedBlockReader::InitReadChecked(CacheReaderBase& cacher, const CacheReaderShape& shape, size_t position,
                                        size_t size)
{
    m_Cacher = &cacher;
    m_BlockSize = shape.blockSize;
    m_BlockIndex = -1;
    m_Block = nullptr;
    // With a zero offset, GetPosition already answers the requested position, even if the seek
    // below is refused.
    m_BlockStart = position;
    m_Offset = 0;
    m_Length = 0;
    m_WindowStart = position;
    m_WindowEnd = size > SIZE_MAX - position ? SIZE_MAX : position + size;
    m_FileLength = shape.fileLength;
    m_OutOfBounds = false;
    m_Resident = false;
    // MoveTo divides by the block size, so a zero ends the read before any block is looked up.
    if (m_BlockSize == 0)
    {
        MarkCorruptedHere();
        return;
    }
    if (shape.resident != nullptr)
    {
        StartResident(cacher, shape, position, m_WindowEnd);
        // The window may run past the stream here; without this cut, inline reads would pass the
        // end of the resident array.
        m_Length = m_WindowEnd < m_FileLength ? m_WindowEnd : m_FileLength;
    }
    SeekHere(position);
}

void CachedBlockReader::UnlockBlock()
{
    m_Cacher->UnlockCacheBlock(static_cast<size_t>(m_BlockIndex));
    m_BlockIndex = -1;
}

void CachedBlockReader::SeekHere(size_t position)
{
    // Size 0 admits the window end itself as a position, where no byte is left to read.
    if (CheckBounds(position, 0))
        MoveTo(position);
}

void CachedBlockReader::ReadBytesAcrossBlocks(void* destination, size_t size)
{
    const size_t start = GetPosition();
    if (!CheckBounds(start, size))
    {
        FailRead(start, destination, size);
        return;
    }

    // The part up to the next block edge, then whole blocks straight from the
    // stream, then the rest through the blocks.
    uint8_t* out = static_cast<uint8_t*>(destination);
    // With 4096-byte blocks, 10000 bytes from position 4000 split into a head of 96, a direct read
    // of 8192 and a tail of 1712.
    size_t position = start;
    size_t left = size;
    const size_t intoBlock = position % m_BlockSize;
    if (intoBlock != 0)
    {
        const size_t head = left < m_BlockSize - intoBlock ? left : m_BlockSize - intoBlock;
        if (!CopyFromBlocks(position, out, head))
        {
            // Given the original start and size, so that the bytes already copied are zeroed as
            // well.
            FailRead(start, destination, size);
            return;
        }
        out += head;
        position += head;
        left -= head;
    }
    const size_t whole = left / m_BlockSize * m_BlockSize;
    if (whole > 0)
    {
        if (!m_Cacher->DirectRead(out, position, whole))
        {
            FailRead(start, destination, size);
            return;
        }
        out += whole;
        position += whole;
        left -= whole;
        // The direct read leaves the old block locked, so the offset may now lie past m_Length;
        // the next inline read then fails its length test and goes through MoveTo.
        m_Offset = position - m_BlockStart;
    }
    if (left > 0 && !CopyFromBlocks(position, out, left))
        FailRead(start, destination, size);
}

void CachedBlockReader::SkipAcrossBlocks(size_t count)
{
    const size_t position = GetPosition();
    // A sum that would wrap is held at SIZE_MAX, so it cannot come out as a small position that
    // passes the bounds check.
    SeekHere(count > SIZE_MAX - position ? SIZE_MAX : position + count);
}

void CachedBlockReader::MarkCorruptedHere()
{
    if (m_OutOfBounds)
        return;
    ReportCorruption();
    StopHere();
}

void CachedBlockReader::StopHere()
{
    // The block stays locked until End, which releases it by m_BlockIndex. Zero length sends every
    // later non-empty read to the slow paths, where this flag refuses it.
    m_OutOfBounds = true;
    m_Length = 0;
    // The position moves into the block start, so that an align, which
    // leaves a zero offset where it is, cannot move it any more.
    m_BlockStart += m_Offset;
    m_Offset = 0;
}

void CachedBlockReader::ReadRange(size_t position, void* destination, size_t size)
{
    // A refused range has already been reported and flagged when FailRead runs; a short block is
    // reported there.
    if (!CheckBounds(position, size) || !CopyFromBlocks(position, destination, size))
        FailRead(position, destination, size);
}

bool CachedBlockReader::CheckBounds(size_t position, size_t size)
{
    if (m_OutOfBounds)
        return false;
    // Each violated bound is reported on its own.
    bool inside = true;
    // In a 100-byte stream with window [20, 60), 4 bytes at 98 break the first two bounds and give
    // two reports; 4 bytes at 10 break only the last.
    if (Exceeds(position, size, m_FileLength))
    {
        ReportCorruption();
        inside = false;
    }
    if (Exceeds(position, size, m_WindowEnd))
    {
        ReportCorruption();
        inside = false;
    }
    if (position < m_WindowStart)
    {
        ReportCorruption();
        inside = false;
    }
    // The reader stops at its current cursor, not at the refused position.
    if (!inside)
        StopHere();
    return inside;
}

bool CachedBlockReader::CopyFromBlocks(size_t position, void* destination, size_t size)
{
    uint8_t* out = static_cast<uint8_t*>(destination);
    while (size > 0)
    {
        // Locks the next block once the last one is used up: a 4-byte value at 4094 takes 2 bytes
        // from block 0 and 2 from block 1, with 4096-byte blocks.
        MoveTo(position);
        // A block shorter than the stream promised: its missing bytes were never read.
        if (m_Offset >= m_Length)
            return false;
        const size_t count = size < m_Length - m_Offset ? size : m_Length - m_Offset;
        std::memcpy(out, m_Block + m_Offset, count);
        out += count;
        position += count;
        size -= count;
        m_Offset += count;
    }
    return true;
}

void CachedBlockReader::FailRead(size_t position, void* destination, size_t size)
{
    // Zeroed before the flag is tested, so reads on an already stopped reader yield zeros too.
    if (size > 0)
        std::memset(destination, 0, size);
    if (m_OutOfBounds)
        return;
    // Bounds held but the stream delivered too little: the same report, and
    // the position goes back to where the read started, to stay there.
    MoveTo(position);
    MarkCorruptedHere();
}

void CachedBlockReader::ReportCorruption() const
{
    std::string message = "The file '";
    message += m_Cacher->GetPathName();
    message += "' is corrupted! Remove it and launch moxel again!\n[Position out of bounds!]";
    LogMessage(message.c_str(), 0, "", 0, kLogModeFatal);
}

void CachedBlockReader::MoveTo(size_t position)
{
    // The resident array is one block that never moves.
    if (m_Resident)
    {
        m_Offset = position;
        return;
    }
    const size_t block = position / m_BlockSize;
    // Moves within the locked block change only the offset; -1 means that none is locked.
    if (m_BlockIndex < 0 || block != static_cast<size_t>(m_BlockIndex))
        LockBlock(block);
    m_Offset = position - m_BlockStart;
}

void CachedBlockReader::LockBlock(size_t block)
{
    // The old block is released first, so the reader holds at most one lock.
    if (m_BlockIndex >= 0)
        m_Cacher->UnlockCacheBlock(static_cast<size_t>(m_BlockIndex));
    const uint8_t* begin = nullptr;
    const uint8_t* end = nullptr;
    m_Cacher->LockCacheBlock(block, begin, end);
    // Recorded even when the block came back empty, so that its lock is still paired with an
    // unlock.
    m_BlockIndex = static_cast<int64_t>(block);
    m_BlockStart = block * m_BlockSize;
    m_Block = begin;

    size_t length = begin != nullptr && end > begin ? static_cast<size_t>(end - begin) : 0;
    if (length > m_BlockSize)
        length = m_BlockSize;
    // Clips the block to the window: with 4096-byte blocks and a window ending at 5000, block 1
    // has at most 904 readable bytes. A block starting past the window has none.
    const size_t windowLeft = m_WindowEnd > m_BlockStart ? m_WindowEnd - m_BlockStart : 0;
    if (length > windowLeft)
        length = windowLeft;
    m_Length = m_OutOfBounds ? 0 : length;
}
