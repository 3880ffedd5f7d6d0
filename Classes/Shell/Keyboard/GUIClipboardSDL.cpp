// The SDL clipboard as the GUI's copy buffer.
#include "Classes/Shell/Keyboard/GUIClipboardSDL.h"

#include "Platform/HostSDL/SDLClipboard.h"
#include "Runtime/IMGUI/GUICopyBuffer.h"

namespace
{
// Installed by address, so it lives as long as the process and not just one scope.
const GUIClipboardBackend kSDLClipboard = {
    [] { return CoreString(GetSDLClipboardText().c_str()); },
    [](const char* utf8) { SetSDLClipboardText(utf8); },
};
}  // namespace

GUIClipboardSDLScope::GUIClipboardSDLScope(bool windowed) : m_Installed(windowed)
{
    if (m_Installed)
        SetGUIClipboardBackend(&kSDLClipboard);
}

GUIClipboardSDLScope::~GUIClipboardSDLScope()
{
    // A scope that installed nothing leaves the current backend alone.
    if (m_Installed)
        SetGUIClipboardBackend(nullptr);
}
