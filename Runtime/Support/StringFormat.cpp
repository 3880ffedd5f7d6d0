/*
 * Formats through a fixed stack buffer; the variadic form only gathers its arguments for the
 * va_list form.
 */
#include "Runtime/Support/StringFormat.h"

#include <cstdio>

namespace
{
constexpr int kFormatBufferSize = 10240;
}

std::string FormatStringV(const char* format, va_list arguments)
{
    char buffer[kFormatBufferSize];
    va_list copy;
    // Formatting from a copy leaves the caller's va_list unconsumed.
    va_copy(copy, arguments);
    vsnprintf(buffer, sizeof(buffer), format, copy);
    va_end(copy);
    return std::string(buffer);
}

std::string FormatString(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::string result = FormatStringV(format, arguments);
    va_end(arguments);
    return result;
}
