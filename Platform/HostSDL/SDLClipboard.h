// The system clipboard through SDL, as UTF-8 text. SDL's video subsystem
// must be running (a window host); without it the clipboard reads empty and
// writes are dropped, with the reason logged.
#pragma once

#include <string>

// Empty when the clipboard holds no text or cannot be read.
std::string GetSDLClipboardText();
// False, logged, when SDL refused the text.
bool SetSDLClipboardText(const char* utf8);
