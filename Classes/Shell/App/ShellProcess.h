// How the shell ends the process and fails its assertions. Both go through
// functions that tests replace, so exit statuses and assertion texts can be
// checked; the defaults end the process.
#pragma once

using ShellExitFunction = void (*)(int status);
using ShellAssertionFunction = void (*)(const char* message);

// Null restores the default (flush and exit).
void SetShellExitFunction(ShellExitFunction function);
// Null restores the default (print "Assertion failed: <message>" and abort).
void SetShellAssertionFunction(ShellAssertionFunction function);

void ShellExit(int status);
void ShellAssertionFailure(const char* message);
// Prints the line through the console format "   %s\n" and exits with status 1.
void ShellFatal(const char* message);
// A command line the shell refuses: the line on standard error, exit status 2.
void ShellUsageFatal(const char* message);
// A start-up warning of the shell's own, on standard error.
void ShellWarning(const char* message);
