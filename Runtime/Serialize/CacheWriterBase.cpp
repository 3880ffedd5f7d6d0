// Default behaviour of cache writers.
#include "Runtime/Serialize/CacheWriterBase.h"

#include "Runtime/Core/LogMessage.h"

// Writers that do not override this log an error and return null instead.
const uint8_t* CacheWriterBase::GetAddressOfMemory() const
{
    LogError("GetAddressOfMemory called on CacheWriterBase which does not support it");
    return nullptr;
}
