/*
 * Routes exits and assertion failures through two replaceable pointers, which are never null
 * because the setters turn null into the default. ShellFatal and ShellUsageFatal print first and
 * then leave through the same exit pointer, so a replacement sees their status; if it returns,
 * they return to their caller too.
 */
#include "Classes/Shell/App/ShellProcess.h"

#include <cstdio>
#include <cstdlib>

#include "Classes/Shell/App/ShellSwitches.h"
#include "Runtime/Core/ConsoleOutput.h"

namespace
{
void DefaultExit(int status)
{
    std::fflush(stdout);
    std::fflush(stderr);
    std::exit(status);
}

void DefaultAssertionFailure(const char* message)
{
    std::fprintf(stderr, "Assertion failed: %s\n", message);
    // abort() need not flush buffered streams, so pending log lines are written out first.
    std::fflush(stdout);
    std::abort();
}

ShellExitFunction g_Exit = &DefaultExit;
ShellAssertionFunction g_Assertion = &DefaultAssertionFailure;
}  // namespace

void SetShellExitFunction(ShellExitFunction function) { g_Exit = function != nullptr ? function : &DefaultExit; }

void SetShellAssertionFunction(ShellAssertionFunction function)
{
    g_Assertion = function != nullptr ? function : &DefaultAssertionFailure;
}

void ShellExit(int status) { g_Exit(status); }

void ShellAssertionFailure(const char* message) { g_Assertion(message); }

void ShellFatal(const char* message)
{
    PrintConsole("   %s\n", message);
    ShellExit(1);
}

void ShellUsageFatal(const char* message)
{
    ShellWarning(message);
    ShellExit(kShellUsageStatus);
}

void ShellWarning(const char* message) { std::fprintf(stderr, "%s\n", message); }
