// FormatTempString over the core's formatting.
#include "Runtime/Memory/TempString.h"

#include <cstdarg>

#include "Runtime/Core/StringFormat.h"

// Formats printf-style arguments into a string under the temporary label, ending the argument list
// before it returns.
TempString FormatTempString(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    TempString result = FormatIntoString<TempString>(format, arguments);
    va_end(arguments);
    return result;
}
