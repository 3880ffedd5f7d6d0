// Script stack traces: post-processing through the engine's StackTraceUtility
// and the log preprocess hook that adds the script stack trace to log
// messages written on the main thread.
#pragma once

#include <string>

// `out` becomes the utility's post-processed text; it stays unchanged when
// the utility is absent or fails.
void PostprocessStackTrace(const std::string& stackTrace, std::string& out);

// The log preprocess hook the script manager installs.
void ExtractStackTraceForLogMessage(std::string& message, std::string& postprocessedStackTrace,
                                    std::string& stackTrace, int errorNumber, std::string& file, int* line, int mode,
                                    int instanceID);

// Mode flags of the hook: no script stack trace at all, or no file-and-line suffix.
constexpr int kLogModeNoStackTrace = 0x40000;
constexpr int kLogModeNoStackTraceLocation = 0x4000;
