// LogMessage: the one entry through which every native diagnostic is
// reported, with its mode (kind), file, line and the object concerned.
#pragma once

#include <cstdint>

enum LogMode : int
{
    kLogModeError = 1,
    kLogModeLog = 4,
    kLogModeWarning = 0x200,
    kLogModeScriptCheck = 0x804,
    kLogModeFatal = 0x8011,
    kLogModeScriptError = 0x4100,
    kLogModeScriptWarning = 0x4200,
    kLogModeScriptLog = 0x4400,
    kLogModeException = 0x20104,
    kLogModeScriptAssert = 0x204000,
};

// Gives the preprocess hook its chance, then dispatches. Never fails and
// never stops the program, whatever the mode. The identifier and extra value
// are carried along and reach no output.
void LogMessage(const char* message, int errorNumber, const char* file, int line, int mode, int instanceID = 0,
                int identifier = 0, int64_t extra = 0);

// The second half of LogMessage: composes the console text (message, a line
// feed, the stack trace) with its location line and writes it at the level
// the mode selects. A message reported while the same thread is already
// dispatching one is dropped. Only the stack trace reaches the console.
void LogMessageDispatch(const char* message, const char* postprocessedStackTrace, const char* stackTrace,
                        int errorNumber, const char* file, int line, int mode, int instanceID, int identifier,
                        int64_t extra);

// Shorthands for the common case: an empty file name and no error number.
inline void LogError(const char* message, int line = 0, int instanceID = 0)
{
    LogMessage(message, 0, "", line, kLogModeError, instanceID);
}
inline void LogWarning(const char* message, int line = 0, int instanceID = 0)
{
    LogMessage(message, 0, "", line, kLogModeWarning, instanceID);
}
