// The kit's stream over an engine file, with its read and write window.
#include "Runtime/GI/Enlighten/MoxelGeoStream.h"

#include <cstring>
#include <limits>

#include "Runtime/FileSystem/FileAccessor.h"

// Moves items between the kit and the file at a movable position, through one window that holds
// either bytes read or writes still pending. Read loads aligned blocks into it, Write gathers
// adjoining pieces in it, and requests that do not fit go straight to the file. The last flush
// happens in the destructor, so the file must outlive the stream. Once a failure clears ok, it
// stays cleared.
MoxelGeoStream::~MoxelGeoStream() { FlushWindow(); }

bool MoxelGeoStream::RequestBytes(size_t size, size_t count, uint64_t& bytes)
{
    const uint64_t limit = std::numeric_limits<uint64_t>::max();
    // Dividing tests the product without forming it; the size test keeps the division from a zero
    // divisor.
    if (size != 0 && count > limit / size)
        return false;
    bytes = static_cast<uint64_t>(size) * count;
    return bytes <= limit - m_Position;
}

bool MoxelGeoStream::InWindow(uint64_t bytes) const
{
    return m_Position >= m_WindowStart && m_Position + bytes <= m_WindowStart + m_WindowLength;
}

size_t MoxelGeoStream::Read(void* destination, size_t size, size_t count)
{
    uint64_t bytes = 0;
    if (!RequestBytes(size, count, bytes))
    {
        m_Ok = false;
        return 0;
    }
    if (bytes == 0)
        return 0;
    if (!InWindow(bytes))
    {
        // At position 5000 the block starts at 4096: 100 bytes end at 5100 and load the block,
        // while 4000 bytes end at 9000, past 8192, and are read directly.
        const uint64_t blockStart = m_Position & ~(kWindowSize - 1);
        if (m_Position + bytes <= blockStart + kWindowSize)
        {
            // Pending writes must leave the window before the block overwrites it.
            if (!FlushWindow())
                return 0;
            uint64_t delivered = 0;
            if (!m_File->ReadAt(blockStart, kWindowSize, m_Window, delivered))
            {
                m_WindowLength = 0;
                m_Ok = false;
                return 0;
            }
            m_WindowStart = blockStart;
            // Near the end of the file this can be less than a block; a request beyond it then
            // takes the direct read, which reports the shortfall.
            m_WindowLength = delivered;
        }
    }
    if (InWindow(bytes))
    {
        std::memcpy(destination, m_Window + (m_Position - m_WindowStart), bytes);
    }
    else
    {
        uint64_t delivered = 0;
        const bool read = m_File->ReadAt(m_Position, bytes, destination, delivered);
        if (!read || delivered < bytes)
        {
            m_Ok = false;
            // Only whole items count: 10 bytes delivered at size 4 answer 2. The position stays
            // where it was.
            return read ? static_cast<size_t>(delivered / size) : 0;
        }
    }
    m_Position += bytes;
    return count;
}

bool MoxelGeoStream::FlushWindow()
{
    if (!m_WindowHoldsWrites || m_WindowLength == 0)
        return true;
    uint64_t written = 0;
    const bool ok = m_File->WriteAt(m_WindowStart, m_WindowLength, m_Window, written) && written == m_WindowLength;
    m_WindowHoldsWrites = false;
    m_WindowLength = 0;
    if (!ok)
        m_Ok = false;
    return ok;
}

size_t MoxelGeoStream::Write(const void* source, size_t size, size_t count)
{
    uint64_t bytes = 0;
    if (!RequestBytes(size, count, bytes))
    {
        m_Ok = false;
        return 0;
    }
    // A write may start inside the pending bytes or right at their end, never after a gap: with 50
    // bytes pending from 100, position 150 fits and 151 starts a new window.
    if (!m_WindowHoldsWrites || m_Position < m_WindowStart || m_Position > m_WindowStart + m_WindowLength ||
        m_Position + bytes > m_WindowStart + kWindowSize)
    {
        if (!FlushWindow())
            return 0;
        m_WindowLength = 0;
        m_WindowStart = m_Position;
    }
    if (m_Position + bytes <= m_WindowStart + kWindowSize)
    {
        const uint64_t offset = m_Position - m_WindowStart;
        std::memcpy(m_Window + offset, source, bytes);
        m_WindowHoldsWrites = true;
        // Rewriting earlier pending bytes must not shorten the window.
        if (offset + bytes > m_WindowLength)
            m_WindowLength = offset + bytes;
        m_Position += bytes;
        return count;
    }
    // Only requests larger than the window get here, with the pending bytes already flushed.
    uint64_t written = 0;
    if (!m_File->WriteAt(m_Position, bytes, source, written) || written != bytes)
    {
        m_Ok = false;
        return 0;
    }
    m_Position += bytes;
    return count;
}

bool MoxelGeoStream::Seek(uint64_t position)
{
    m_Position = position;
    return true;
}
