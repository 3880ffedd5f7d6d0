// The console writer and its level entry points.
#include "Runtime/Core/ConsoleOutput.h"

#include <cstdio>

#include "Runtime/Core/ThreadId.h"

namespace
{
ConsoleOutputHook g_ConsoleOutputHook = nullptr;
// Bound to standard output on first use; nothing else binds it.
FILE* g_ConsoleFile = nullptr;
}

void SetConsoleOutputHook(ConsoleOutputHook hook)
{
    MOXEL_ASSERT_MAIN_THREAD();
    g_ConsoleOutputHook = hook;
}

int ConsoleOutputV(int level, const char* format, va_list arguments)
{
    // The list is used twice; on this ABI a va_list passed on is consumed by
    // the callee, so each use gets its own copy.
    if (ConsoleOutputHook hook = g_ConsoleOutputHook)
    {
        va_list hookArguments;
        va_copy(hookArguments, arguments);
        int passOn = hook(level, format, hookArguments);
        va_end(hookArguments);
        if (passOn == 0)
            return 0;
    }

    if (g_ConsoleFile == nullptr)
        g_ConsoleFile = stdout;
    if (g_ConsoleFile == nullptr)
        return 0;

    va_list fileArguments;
    va_copy(fileArguments, arguments);
    int written = vfprintf(g_ConsoleFile, format, fileArguments);
    va_end(fileArguments);
    fflush(g_ConsoleFile);
    return written;
}

#define MOXEL_CONSOLE_WRITER(Name, level)              \
    void Name(const char* format, ...)                 \
    {                                                  \
        va_list arguments;                             \
        va_start(arguments, format);                   \
        ConsoleOutputV(level, format, arguments);      \
        va_end(arguments);                             \
    }

MOXEL_CONSOLE_WRITER(PrintConsole, kConsolePlain)
MOXEL_CONSOLE_WRITER(ConsoleError, kConsoleError)
MOXEL_CONSOLE_WRITER(ConsoleAssert, kConsoleAssert)
MOXEL_CONSOLE_WRITER(ConsoleWarning, kConsoleWarning)
MOXEL_CONSOLE_WRITER(ConsoleLog, kConsoleLog)

#undef MOXEL_CONSOLE_WRITER
