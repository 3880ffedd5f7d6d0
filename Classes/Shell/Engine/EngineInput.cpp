// Touches, game-pad input and small conversions handed between shell and engine.
#include "Classes/Shell/Engine/EngineInterface.h"

#include "Classes/Shell/App/ShellCallRecorder.h"
#include "Classes/Shell/Input/TouchInput.h"
#include "Platform/Host/BundleInfo.h"
#include "Runtime/Core/ConsoleOutput.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TouchBuffer.h"

void EngineTouchesBegan(const HostTouchEvent& event) { HandleTouchEvent(event); }
void EngineTouchesMoved(const HostTouchEvent& event) { HandleTouchEvent(event); }
void EngineTouchesEnded(const HostTouchEvent& event) { HandleTouchEvent(event); }
void EngineTouchesCancelled(const HostTouchEvent& event) { HandleTouchEvent(event); }

void EngineSetJoystickAxis(int joystick, int axis, float value)
{
    InputManager* input = GetInputManagerPtr();
    // With no input manager the value is dropped silently, while a bad number below is logged.
    if (input == nullptr)
        return;
    // Both numbers count from zero and the two limits are exclusive; the check keeps a bad index
    // from reaching the input manager.
    if (joystick < 0 || joystick >= InputManager::kJoystickRowCount || axis < 0 ||
        axis >= InputManager::kJoystickAxisCount)
    {
        LogError("EngineSetJoystickAxis: joystick or axis number out of range; ignored.");
        return;
    }
    input->SetJoystickPosition(joystick, axis, value);
}

// The key code is passed on without a range check here, unlike the axis numbers above.
void EngineSetJoystickButton(int keyCode, bool pressed)
{
    if (InputManager* input = GetInputManagerPtr())
        input->SetKeyState(keyCode, pressed);
}

// Building a std::string from a null pointer is undefined, so null becomes an empty string.
std::string EngineStringFromSystem(const char* utf8) { return utf8 != nullptr ? std::string(utf8) : std::string(); }

// The view is passed as a plain address, so unregistering must use the same pointer.
void EngineRegisterTouchView(const void* view, int mode) { SetViewTouchProcessing(view, mode); }

void EngineUnregisterTouchView(const void* view) { DropViewTouchProcessing(view); }

std::string EngineLaunchStoryboardName()
{
    RecordShellCall("GetLaunchStoryboardName");
    const char* name = GetLaunchStoryboardName();
    // Returns a copy, so the caller does not depend on how long the name pointer stays valid.
    return name != nullptr ? std::string(name) : std::string();
}

void EngineSetConsoleHook(EngineConsoleHook hook) { SetConsoleOutputHook(hook); }
