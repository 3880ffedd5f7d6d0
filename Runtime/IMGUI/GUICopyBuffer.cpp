/*
 * Forwards reads and writes to the installed backend, or to a local string without one.
 */
#include "Runtime/IMGUI/GUICopyBuffer.h"

namespace
{
const GUIClipboardBackend* g_Backend = nullptr;

CoreString& ProcessText()
{
    static CoreString s_Text;
    return s_Text;
}
}  // namespace

// Only the pointer is kept, so the backend must stay alive while installed.
void SetGUIClipboardBackend(const GUIClipboardBackend* backend) { g_Backend = backend; }

CoreString GetGUICopyBuffer() { return g_Backend != nullptr ? g_Backend->get() : ProcessText(); }

void SetGUICopyBuffer(const char* utf8)
{
    // Null is stored as empty text.
    if (g_Backend != nullptr)
        g_Backend->set(utf8 != nullptr ? utf8 : "");
    else
        ProcessText() = utf8 != nullptr ? utf8 : "";
}
