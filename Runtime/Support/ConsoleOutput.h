// Console output: every console text ends in ConsoleOutputV, which offers it
// to an optional hook and then writes it to standard output.
#pragma once

#include <cstdarg>

enum ConsoleLevel : int
{
    kConsoleError = 0,
    kConsoleAssert = 1,
    kConsoleWarning = 2,
    kConsoleLog = 3,
    kConsolePlain = 5,
};

int ConsoleOutputV(int level, const char* format, va_list arguments);

// The engine's plain progress lines (level 5).
void PrintConsole(const char* format, ...) __attribute__((format(printf, 1, 2)));
