// A shell recording with a main screen of known size, for the keyboard tests.
#pragma once

#include "Classes/Shell/Keyboard/KeyboardDelegate.h"
#include "Platform/Host/HostScreens.h"
#include "Tests/Classes/Shell/App/ShellTestSupport.h"

// The game view these tests stand on: 320 x 480 points.
constexpr float kGameViewHeight = 480.0f;
// Where the system keyboard comes up on it.
constexpr Rectf kKeyboardOnScreen{0.0f, 264.0f, 320.0f, 216.0f};

class KeyboardRecording : public ShellRecording
{
public:
    KeyboardRecording() { SetMainHostScreenSize(320.0f, kGameViewHeight, 1.0f); }
};
