// The shell's keyboard entry points for the engine's keyboard bridge. Show,
// hide and the queries do nothing, or answer false, while no keyboard exists;
// the text operations create it. Main thread only.
#pragma once

#include <cstdint>
#include <string>

void KeyboardShellCreate(int32_t keyboardType, bool autocorrection, bool multiline, bool secure, bool alert,
                         const char* text, const char* placeholder);
void KeyboardShellShow();
void KeyboardShellHide();
// UTF-8; null sets the empty string.
void KeyboardShellSetText(const char* text);
std::string KeyboardShellGetText();
bool KeyboardShellIsActive();
bool KeyboardShellIsDone();
bool KeyboardShellWasCanceled();
void KeyboardShellSetInputHidden(bool hidden);
