// Script exceptions raised by the glue from internal calls, and what the
// engine reads back from a caught exception. The Raise functions throw the
// runtime's script exception (a C++ exception that the nearest engine-to-
// script boundary catches) and never return.
#pragma once

#include <string>

#include "Runtime/Mono/ScriptingTypes.h"

// Messages are formatted into this many bytes; longer ones are cut.
constexpr int kScriptingExceptionMessageSize = 5120;

// A new exception of the core library class, with the formatted message.
[[noreturn]] void RaiseScriptingException(const char* nameSpace, const char* className, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
[[noreturn]] void RaiseNullException();
[[noreturn]] void RaiseNullExceptionWithMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void RaiseArgumentException(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void RaiseSecurityException(const char* format, ...) __attribute__((format(printf, 1, 2)));
// MoxelEngine.MoxelException of the script manager's first assembly.
[[noreturn]] void RaiseEngineException(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The value itself; null (0) raises a NullReferenceException "(null)".
template <class T>
T CheckNullAndRaise(T value)
{
    if (!value)
        RaiseNullExceptionWithMessage("(null)");
    return value;
}

struct ScriptingExceptionInfo
{
    std::string message;
    std::string stackTrace;
    std::string rawStackTrace;
    int errorNumber = 0;
    std::string file;
    int line = 0;
};

// Fills the record from the exception through the engine's
// StackTraceUtility; without it, from the exception's own message and stack
// trace. An exception thrown while extracting is logged and leaves the
// record as it was.
void ExtractScriptingExceptionInformation(ScriptingExceptionPtr exception, ScriptingExceptionInfo& info);

// Logs the exception ("Class: message", the extra text appended) with its
// stack trace against the instance ID; null is logged as such.
void LogScriptingException(ScriptingExceptionPtr exception, const char* extraText, int instanceID);
