// Slot choice, read-ahead and direct reads of FileCacherRead.
#include "Runtime/Serialize/FileCacherRead.h"

#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Serialize/FileReadService.h"
#include "Runtime/Support/LogMessage.h"

FileCacherRead::FileCacherRead(FileReadService& service, const char* path, size_t blockSize)
    : m_Service(service), m_BlockSize(blockSize), m_Path(path)
{
    uint64_t size = 0;
    if (service.GetFileSize(path, size))
        m_FileSize = static_cast<size_t>(size);
    for (CacheSlot& slot : m_Slots)
    {
        slot.buffer = static_cast<uint8_t*>(LabelAlloc(blockSize, 16, kMemFileId));
        slot.command = service.CreateCommand();
    }
    m_DirectCommand = service.CreateCommand();
}

FileCacherRead::~FileCacherRead()
{
    for (CacheSlot& slot : m_Slots)
    {
        slot.command->WaitForCompletion();
        m_Service.DestroyCommand(slot.command);
        LabelFree(slot.buffer, kMemFileId);
    }
    m_DirectCommand->WaitForCompletion();
    m_Service.DestroyCommand(m_DirectCommand);
    m_Service.CloseFile(m_Path.c_str());
}

bool FileCacherRead::DirectRead(void* destination, size_t position, size_t size)
{
    if (position > m_FileSize || size > m_FileSize - position)
    {
        LogMessage("m_FileSize - position < size", 0, "", 0, kLogModeFatal);
        return false;
    }
    m_DirectCommand->Request(m_Path.c_str(), position, size, destination);
    return m_DirectCommand->WaitForCompletion();
}

void FileCacherRead::LockCacheBlock(size_t block, const uint8_t*& begin, const uint8_t*& end)
{
    CacheSlot& slot = FindBlock(block);
    CacheSlot& other = &slot == &m_Slots[0] ? m_Slots[1] : m_Slots[0];
    if (!other.locked && !other.command->IsPending() && other.block != static_cast<int64_t>(block) + 1)
        Refill(other, block + 1);

    // Only what the read delivered is handed out.
    size_t valid = 0;
    if (slot.requested > 0 && slot.command->WaitForCompletion())
        valid = slot.requested;
    slot.locked = true;
    begin = slot.buffer;
    end = slot.buffer + valid;
}

void FileCacherRead::UnlockCacheBlock(size_t block)
{
    for (CacheSlot& slot : m_Slots)
    {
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
        if (slot.block == static_cast<int64_t>(block))
            return slot;
    }
    // The last free slot whose read is over; else wait for the first free one.
    CacheSlot* chosen = nullptr;
    for (CacheSlot& slot : m_Slots)
    {
        if (!slot.locked && !slot.command->IsPending())
            chosen = &slot;
    }
    if (chosen == nullptr)
    {
        chosen = m_Slots[0].locked ? &m_Slots[1] : &m_Slots[0];
        chosen->command->WaitForCompletion();
    }
    Refill(*chosen, block);
    return *chosen;
}

void FileCacherRead::Refill(CacheSlot& slot, size_t block)
{
    slot.block = static_cast<int64_t>(block);
    slot.requested = 0;
    const size_t offset = block * m_BlockSize;
    if (block >= m_FileSize / m_BlockSize + 1 || offset >= m_FileSize)
        return;
    slot.requested = m_FileSize - offset < m_BlockSize ? m_FileSize - offset : m_BlockSize;
    slot.command->Request(m_Path.c_str(), offset, slot.requested, slot.buffer);
}
