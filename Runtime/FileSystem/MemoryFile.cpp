// Reads, writes and seeks of an open memory file.
#include "Runtime/FileSystem/MemoryFile.h"

#include "Runtime/FileSystem/FileSystemHandler.h"
#include "Runtime/FileSystem/MultiBlocksMemoryFileData.h"
#include "Runtime/Memory/LabelAllocation.h"

// Keeps a position over shared storage and checks the open mode before touching the content. Plain
// reads and writes run the positioned forms at the current position, and these leave the position
// just past the bytes moved. Storage passed in gains a reference, while storage made here already
// comes with one, so Close releases exactly one either way. Once closed, operations fail and the
// size is 0.
MemoryFile::MemoryFile(MemoryFileData* storage, int32_t mode, MemLabelIdentifier label)
    : m_Storage(storage), m_Mode(mode), m_Label(label)
{
    if (m_Storage != nullptr)
        m_Storage->AddRef();
    else
        m_Storage =
            LabelNewObject<MultiBlocksMemoryFileData>(label, label, MultiBlocksMemoryFileData::kDefaultBlockSize);
}

MemoryFile::~MemoryFile()
{
    Close();
}

bool MemoryFile::Close()
{
    if (m_Storage != nullptr)
        m_Storage->Release();
    // Clearing the pointer lets the destructor run Close again without a second release.
    m_Storage = nullptr;
    return true;
}

bool MemoryFile::ReadAt(uint64_t position, uint64_t size, void* buffer, uint64_t& count)
{
    count = 0;
    // Files opened for writing or appending cannot be read.
    if (m_Storage == nullptr || (m_Mode != kFilePermissionRead && m_Mode != kFilePermissionReadWrite))
        return false;
    count = m_Storage->Read(position, size, buffer);
    m_Position = position + count;
    return true;
}

bool MemoryFile::Read(uint64_t size, void* buffer, uint64_t& count)
{
    return ReadAt(m_Position, size, buffer, count);
}

bool MemoryFile::WriteAt(uint64_t position, uint64_t size, const void* buffer, uint64_t& count)
{
    count = 0;
    if (m_Storage == nullptr || m_Mode == kFilePermissionRead)
        return false;
    count = m_Storage->Write(position, size, buffer);
    m_Position = position + count;
    return true;
}

bool MemoryFile::Write(uint64_t size, const void* buffer, uint64_t& count)
{
    return WriteAt(m_Position, size, buffer, count);
}

bool MemoryFile::Seek(int64_t offset, int32_t origin)
{
    if (m_Storage == nullptr)
        return false;
    const uint64_t length = m_Storage->Size();
    // Negating after the unsigned cast also works for the smallest int64_t, whose signed negation
    // would overflow. An offset of -5 gives 5.
    const uint64_t magnitude = offset < 0 ? 0 - static_cast<uint64_t>(offset) : static_cast<uint64_t>(offset);
    uint64_t target;
    // A target before the start is as invalid as one past the end.
    if (origin == kFileOriginEnd)
    {
        // With a length of 100, an offset of 30 from the end lands on 70.
        if (offset < 0 || magnitude > length)
            return false;
        target = length - magnitude;
    }
    else
    {
        const uint64_t base = origin == kFileOriginCurrent ? m_Position : 0;
        if (offset < 0 && magnitude > base)
            return false;
        target = offset < 0 ? base - magnitude : base + magnitude;
    }
    // The length itself is a valid target, so a following write extends the file.
    if (target > length)
        return false;
    m_Position = target;
    return true;
}

bool MemoryFile::SetLength(uint64_t length)
{
    if (m_Storage == nullptr || m_Mode == kFilePermissionRead)
        return false;
    // The position stays where it was, even when the new length is shorter.
    return m_Storage->SetLength(length);
}

uint64_t MemoryFile::Size() const
{
    return m_Storage != nullptr ? m_Storage->Size() : 0;
}
