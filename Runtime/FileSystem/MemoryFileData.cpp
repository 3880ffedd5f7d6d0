// The length limit of memory file storage.
#include "Runtime/FileSystem/MemoryFileData.h"

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"

// Tells whether position plus size stays within the limit, and logs the refusal if not.
bool MemoryFileData::CheckLength(uint64_t position, uint64_t size)
{
    // Comparing size with the room left avoids a sum that could wrap around; ending exactly at the
    // limit passes.
    if (position <= kMaxMemoryFileLength && size <= kMaxMemoryFileLength - position)
        return true;
    LogError(FormatString("A memory file cannot reach %llu + %llu bytes (at most %llu)",
                          static_cast<unsigned long long>(position), static_cast<unsigned long long>(size),
                          static_cast<unsigned long long>(kMaxMemoryFileLength))
                 .c_str(),
             __LINE__);
    return false;
}
