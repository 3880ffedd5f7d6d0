// The last word on an exception nobody caught: a terminate handler that logs
// the exception's type, its what() text and a backtrace, then hands over to
// the terminate handler that was installed before it.
#pragma once

#include <exception>
#include <string>

// Installs MoxelUncaughtExceptionHandler as the terminate handler,
// remembering the one before it. A second call changes nothing.
void MoxelInstallUncaughtExceptionHandler();
[[noreturn]] void MoxelUncaughtExceptionHandler();

// "Uncaught exception: <type>: <what>\n<backtrace>" for the exception being
// handled; the type is demangled, and what() is empty for exceptions that are
// not std::exception. Empty when no exception is being handled.
std::string DescribeCurrentException();
