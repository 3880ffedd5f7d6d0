// Console output: every console text ends in ConsoleOutputV, which offers it
// first to an optional hook and then writes it to standard output.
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

// Returns 0 when it has fully handled the text (nothing else is written),
// non-zero to let the text reach standard output as well. The argument list
// is the hook's own copy.
using ConsoleOutputHook = int (*)(int level, const char* format, va_list arguments);

// Installs or (with null) removes the hook. Main thread, at start-up.
void SetConsoleOutputHook(ConsoleOutputHook hook);

// The single console writer: the hook first, then standard output (flushed)
// unless the hook returned 0. Callers use no result.
int ConsoleOutputV(int level, const char* format, va_list arguments);

// The engine's plain progress lines (level 5).
void PrintConsole(const char* format, ...) __attribute__((format(printf, 1, 2)));

// One per console level; only the log dispatch writes through these.
void ConsoleError(const char* format, ...) __attribute__((format(printf, 1, 2)));
void ConsoleAssert(const char* format, ...) __attribute__((format(printf, 1, 2)));
void ConsoleWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));
void ConsoleLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
