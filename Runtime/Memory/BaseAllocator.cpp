// BaseAllocator's shared behaviour: the ownership-tested release and the
// error for a foreign block.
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

void BaseAllocator::LogForeignBlock(const void* pointer) const
{
    LogMessage(FormatString("%s: block %p was not allocated here", m_Name, pointer).c_str(), 0, "", __LINE__,
               kLogModeError);
}
