// The copy-buffer string.
#include "Runtime/Support/CopyBuffer.h"

namespace
{
std::string g_CopyBuffer;
}

// Returns a copy, so a later set leaves the caller's text unchanged.
std::string GetSystemCopyBuffer() { return g_CopyBuffer; }

void SetSystemCopyBuffer(const std::string& text) { g_CopyBuffer = text; }
