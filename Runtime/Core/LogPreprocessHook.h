// The log preprocess hook: lets the scripting glue attach a stack trace and
// replace the location of a message before it is dispatched.
#pragma once

#include <string>

// Called with LogMessage's own strings: a copy of the message, the two stack
// traces (empty on entry), the file (a copy of the argument) and a copy of
// the line. Whatever the hook leaves in file, line and the stack traces is
// what the dispatch uses.
using LogPreprocessHook = void (*)(std::string& message, std::string& postprocessedStackTrace,
                                   std::string& stackTrace, int errorNumber, std::string& file, int* line, int mode,
                                   int instanceID);

// Installs or (with null) removes the hook. Main thread only.
void SetLogPreprocessHook(LogPreprocessHook hook);
