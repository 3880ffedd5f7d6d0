// Slot choice, read-ahead and direct reads of FileCacherRead.
#include "Runtime/Serialize/FileCacherRead.h"

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/FileSystem/AsyncReadManager.h"
#include "Runtime/FileSystem/FileFunctions.h"
#include "Runtime/Memory/LabelAllocation.h"

namespace
{
// Stands in for a block size of 0, which would divide by zero; the file then
// reads as empty, so the value never matters.
constexpr size_t kRefusedBlockSize = 16;
} // namespace

// No data is read here; the first lock or direct read issues the first request. For a block size
// of 0 the length is not taken, so m_FileSize stays 0.
FileCacherRead::FileCacherRead(const char* path, size_t blockSize)
    : m_Path(ToAbsolutePath(path != nullptr ? path : "").c_str()), m_BlockSize(blockSize)
{
    if (blockSize == 0)
    {
        LogError(FormatString("The file '%s' cannot be read in blocks of 0 bytes", m_Path.c_str()).c_str(), __LINE__);
        m_BlockSize = kRefusedBlockSize;
    }
    else
        m_FileSize = static_cast<size_t>(::GetFileLength(m_Path.c_str()));
    for (CacheSlot& slot : m_Slots)
    {
        slot.buffer = static_cast<uint8_t*>(LabelAlloc(m_BlockSize, 16, kMemFileId));
        slot.command = CreateCommand();
    }
    m_DirectCommand = CreateCommand();
}

FileCacherRead::~FileCacherRead()
{
    // Each wait comes before the frees, since a running read still uses the slot's command and
    // buffer. The file is closed once every command is finished.
    for (CacheSlot& slot : m_Slots)
    {
        AsyncReadWaitForCompletion(*slot.command);
        LabelDeleteObject(slot.command, kMemFileId);
        LabelFree(slot.buffer, kMemFileId);
    }
    AsyncReadWaitForCompletion(*m_DirectCommand);
    LabelDeleteObject(m_DirectCommand, kMemFileId);
    AsyncReadCloseFile(m_Path.c_str());
}

AsyncReadCommand* FileCacherRead::CreateCommand() const
{
    AsyncReadCommand* command = LabelNewObject<AsyncReadCommand>(kMemFileId);
    // Borrowed from m_Path, which must keep its text and storage as long as the command exists.
    command->path = m_Path.c_str();
    return command;
}

bool FileCacherRead::IsPending(const AsyncReadCommand& command)
{
    return command.status.load() == kAsyncReadInProgress;
}

bool FileCacherRead::DirectRead(void* destination, size_t position, size_t size)
{
    // Compares size with what is left after position, as position + size could wrap. In a 100-byte
    // file, 20 bytes at 90 are refused because only 10 remain.
    if (position > m_FileSize || size > m_FileSize - position)
    {
        LogMessage("m_FileSize - position < size", 0, "", 0, kLogModeFatal);
        return false;
    }
    // A separate command leaves the cached blocks and their locks untouched. There is just one, so
    // direct reads on the same cacher must not overlap.
    m_DirectCommand->offset = position;
    m_DirectCommand->size = size;
    m_DirectCommand->buffer = destination;
    AsyncReadRequest(*m_DirectCommand);
    AsyncReadWaitForCompletion(*m_DirectCommand);
    return m_DirectCommand->status.load() == kAsyncReadDone;
}

void FileCacherRead::LockCacheBlock(size_t block, const uint8_t*& begin, const uint8_t*& end)
{
    CacheSlot& slot = FindBlock(block);
    CacheSlot& other = &slot == &m_Slots[0] ? m_Slots[1] : m_Slots[0];
    // The read-ahead is issued before the wait below, so both reads can be under way together. A
    // locked or busy slot is left alone.
    if (!other.locked && !IsPending(*other.command) && other.block != static_cast<int64_t>(block) + 1)
        Refill(other, block + 1);

    // Only what the read delivered is handed out.
    size_t valid = 0;
    // With nothing requested, the command may still carry the outcome of an earlier block, so its
    // status is not consulted.
    if (slot.requested > 0)
    {
        AsyncReadWaitForCompletion(*slot.command);
        if (slot.command->status.load() == kAsyncReadDone)
            valid = slot.requested;
    }
    // Keeps FindBlock and the read-ahead from refilling the buffer while the caller holds pointers
    // into it.
    slot.locked = true;
    begin = slot.buffer;
    end = slot.buffer + valid;
}

void FileCacherRead::UnlockCacheBlock(size_t block)
{
    for (CacheSlot& slot : m_Slots)
    {
        // Block number and bytes stay in the slot, so locking the block again needs no read until
        // the slot is refilled.
        if (slot.locked && slot.block == static_cast<int64_t>(block))
        {
            slot.locked = false;
            return;
        }
    }
}

FileCacherRead::CacheSlot& FileCacherRead::FindBlock(size_t block)
{
    for (CacheSlot& slot : m_Slots)
    {
        // Also matches a block still being read ahead; LockCacheBlock does the waiting.
        if (slot.block == static_cast<int64_t>(block))
            return slot;
    }
    // The last free slot whose read is over; else wait for the first free one.
    CacheSlot* chosen = nullptr;
    for (CacheSlot& slot : m_Slots)
    {
        if (!slot.locked && !IsPending(*slot.command))
            chosen = &slot;
    }
    if (chosen == nullptr)
    {
        chosen = m_Slots[0].locked ? &m_Slots[1] : &m_Slots[0];
        AsyncReadWaitForCompletion(*chosen->command);
    }
    Refill(*chosen, block);
    return *chosen;
}

void FileCacherRead::Refill(CacheSlot& slot, size_t block)
{
    // Set even for a block past the end, which is then remembered as an empty one.
    slot.block = static_cast<int64_t>(block);
    slot.requested = 0;
    // Checked before multiplying, so a huge block number cannot wrap around.
    if (block > m_FileSize / m_BlockSize)
        return;
    const size_t offset = block * m_BlockSize;
    // The division check lets one block too many through when the size is an exact multiple: with
    // 1024 bytes in blocks of 256, block 4 passes but starts at 1024, the end.
    if (offset >= m_FileSize)
        return;
    // The last block may be partial: with 1000 bytes in blocks of 256, block 3 starts at 768 and
    // requests 232.
    slot.requested = m_FileSize - offset < m_BlockSize ? m_FileSize - offset : m_BlockSize;
    slot.command->offset = offset;
    slot.command->size = slot.requested;
    slot.command->buffer = slot.buffer;
    AsyncReadRequest(*slot.command);
}
