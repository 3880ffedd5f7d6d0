// The GUI's copy buffer on the SDL clipboard while a window runs: installed
// for the life of a scope, the process-wide text again after it.
#pragma once

class GUIClipboardSDLScope
{
public:
    // Installs the SDL clipboard when `windowed`; otherwise changes nothing.
    explicit GUIClipboardSDLScope(bool windowed);
    ~GUIClipboardSDLScope();
    GUIClipboardSDLScope(const GUIClipboardSDLScope&) = delete;
    GUIClipboardSDLScope& operator=(const GUIClipboardSDLScope&) = delete;

private:
    bool m_Installed = false;
};
