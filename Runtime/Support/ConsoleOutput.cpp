/*
 * Formats printf-style text straight to standard output and flushes after each call, so text is
 * not held back in the stdio buffer.
 */
#include "Runtime/Support/ConsoleOutput.h"

#include <cstdio>

int ConsoleOutputV(int, const char* format, va_list arguments)
{
    va_list copy;
    // vfprintf consumes the list it is given, so it works on a copy and the caller's list stays
    // usable.
    va_copy(copy, arguments);
    vfprintf(stdout, format, copy);
    va_end(copy);
    fflush(stdout);
    return 0;
}

void PrintConsole(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    ConsoleOutputV(kConsolePlain, format, arguments);
    va_end(arguments);
}
