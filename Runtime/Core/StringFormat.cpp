// Formatting through a fixed stack buffer, so callers on any thread need no
// allocation beyond the result.
#include "Runtime/Support/StringFormat.h"

#include <cstdio>

namespace
{
constexpr int kFormatBufferSize = 10240;

template <class String>
String FormatIntoString(const char* format, va_list arguments)
{
    char buffer[kFormatBufferSize];
    int length = FormatToBufferV(buffer, sizeof(buffer), format, arguments);
    if (length < 0)
        return String();
    if (length >= kFormatBufferSize)
        length = kFormatBufferSize - 1;
    return String(buffer, static_cast<size_t>(length));
}
}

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

TempString FormatTempString(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    TempString result = FormatIntoString<TempString>(format, arguments);
    va_end(arguments);
    return result;
}

std::string IntToString(int value) { return FormatString("%i", value); }
