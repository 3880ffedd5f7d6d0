// The process-wide copy buffer behind the scripting API's copy-buffer
// property. Process-local: nothing here talks to the system clipboard.
// Main thread only.
#pragma once

#include <string>

std::string GetSystemCopyBuffer();
void SetSystemCopyBuffer(const std::string& text);
