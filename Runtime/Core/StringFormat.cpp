// Formatting into library strings; allocates nothing through memory labels.
#include "Runtime/Core/StringFormat.h"

#include <cstdio>

// The string functions all end in one vsnprintf call made on a copy of the argument list, so the
// caller's va_list stays usable and still needs its own va_end.
int FormatToBufferV(char* buffer, size_t size, const char* format, va_list arguments)
{
    va_list copy;
    va_copy(copy, arguments);
    int length = vsnprintf(buffer, size, format, copy);
    va_end(copy);
    return length;
}

std::string FormatStringV(const char* format, va_list arguments)
{
    // A result of 12,000 characters comes back as its first 10,239.
    return FormatIntoString<std::string>(format, arguments);
}

std::string FormatString(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::string result = FormatStringV(format, arguments);
    va_end(arguments);
    return result;
}

std::string IntToString(int value) { return FormatString("%i", value); }
