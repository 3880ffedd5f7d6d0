// The GUI's copy buffer: the system clipboard when a window backend
// installs one, otherwise one text kept for the whole process.
#pragma once

#include "Runtime/Support/CoreString.h"

struct GUIClipboardBackend
{
    CoreString (*get)();
    void (*set)(const char* utf8);
};

// Null goes back to the process-wide text.
void SetGUIClipboardBackend(const GUIClipboardBackend* backend);
CoreString GetGUICopyBuffer();
void SetGUICopyBuffer(const char* utf8);
