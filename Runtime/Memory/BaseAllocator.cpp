// BaseAllocator's shared behaviour: the ownership-tested release and the
// counter bookkeeping.
#include "Runtime/Memory/BaseAllocator.h"

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"

bool BaseAllocator::TryDeallocate(void* pointer)
{
    if (!Contains(pointer))
        return false;
    Deallocate(pointer);
    return true;
}

void BaseAllocator::AddAllocation(size_t usedBytes, size_t overheadBytes)
{
    m_OverheadBytes += overheadBytes;
    ++m_AllocationCount;
    AddUsedBytes(usedBytes);
}

void BaseAllocator::RemoveAllocation(size_t usedBytes, size_t overheadBytes)
{
    m_UsedBytes -= usedBytes;
    m_OverheadBytes -= overheadBytes;
    --m_AllocationCount;
}

void BaseAllocator::AddUsedBytes(size_t usedBytes)
{
    m_UsedBytes += usedBytes;
    if (m_UsedBytes > m_PeakUsedBytes)
        m_PeakUsedBytes = m_UsedBytes;
}

void BaseAllocator::LogForeignBlock(const void* pointer) const
{
    LogMessage(FormatString("%s: block %p was not allocated here", m_Name, pointer).c_str(), 0, "", __LINE__,
               kLogModeError);
}
