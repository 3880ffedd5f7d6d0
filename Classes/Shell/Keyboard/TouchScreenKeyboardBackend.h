// Hands the shell's on-screen keyboard to the scripts' keyboard bindings.
#pragma once

void InstallTouchScreenKeyboardBackend();
