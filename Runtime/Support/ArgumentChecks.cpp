// Logging side of the null-argument guards.
#include "Runtime/Support/ArgumentChecks.h"

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"

bool IsMissingBytes(const void* bytes, size_t count, const char* function)
{
    // Null with a count of 0 is a valid empty range and passes unlogged; null with a count of 4 is
    // reported.
    if (bytes != nullptr || count == 0)
        return false;
    LogError(FormatString("%s: null data pointer for %zu bytes", function, count).c_str(), __LINE__);
    return true;
}

bool IsMissingPointer(const void* pointer, const char* function)
{
    if (pointer != nullptr)
        return false;
    // The function name identifies the caller; __LINE__ is the line in this file.
    LogError(FormatString("%s: null pointer argument", function).c_str(), __LINE__);
    return true;
}
