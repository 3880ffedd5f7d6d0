// Once-only messages: a message is reported the first time a given (object,
// mode, text) combination is seen until the remembered set is reset.
#pragma once

#include <string>

// Reports through LogMessage (no error number, empty file, line 0) unless the
// combination is remembered. Before the remembered set exists, and after the
// clean-up pass, every call reports. Main thread only.
void LogMessageOnce(const std::string& message, int mode, int instanceID);

// Forgets every remembered message; the set stays usable. Scene loading
// calls it, so a once-only message can appear again in each scene.
void ResetLogMessageOnce();
