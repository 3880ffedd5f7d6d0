// Input, sensor values and small conversions handed between shell and engine.
#include "Classes/Shell/Engine/EngineInterface.h"

#include "Classes/Shell/App/ShellCallRecorder.h"
#include "Classes/Shell/Input/TouchInput.h"
#include "Platform/Host/BundleInfo.h"
#include "Runtime/Core/ConsoleOutput.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Input/AccelerationState.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TouchBuffer.h"

namespace
{
EngineMotionVectors g_Motion = {};

void Store(float* target, float x, float y, float z)
{
    target[0] = x;
    target[1] = y;
    target[2] = z;
}
}  // namespace

void EngineTouchesBegan(const HostTouchEvent& event) { HandleTouchEvent(event); }
void EngineTouchesMoved(const HostTouchEvent& event) { HandleTouchEvent(event); }
void EngineTouchesEnded(const HostTouchEvent& event) { HandleTouchEvent(event); }
void EngineTouchesCancelled(const HostTouchEvent& event) { HandleTouchEvent(event); }

void EngineSetJoystickAxis(int joystick, int axis, float value)
{
    InputManager* input = GetInputManagerPtr();
    if (input == nullptr)
        return;
    if (joystick < 0 || joystick >= InputManager::kJoystickRowCount || axis < 0 ||
        axis >= InputManager::kJoystickAxisCount)
    {
        LogError("EngineSetJoystickAxis: joystick or axis number out of range; ignored.");
        return;
    }
    input->SetJoystickPosition(joystick, axis, value);
}

void EngineSetJoystickButton(int keyCode, bool pressed)
{
    if (InputManager* input = GetInputManagerPtr())
        input->SetKeyState(keyCode, pressed);
}

const EngineMotionVectors& EngineGetMotionVectors() { return g_Motion; }
void EngineSetRotationRate(float x, float y, float z) { Store(g_Motion.rotationRate, x, y, z); }
void EngineSetUnbiasedRotationRate(float x, float y, float z) { Store(g_Motion.unbiasedRotationRate, x, y, z); }
void EngineSetUserAcceleration(float x, float y, float z) { Store(g_Motion.userAcceleration, x, y, z); }
void EngineSetGravity(float x, float y, float z) { Store(g_Motion.gravity, x, y, z); }

void EngineSetAttitude(float x, float y, float z, float w)
{
    Store(g_Motion.attitude, x, y, z);
    g_Motion.attitude[3] = w;
}

void EngineAddAccelerationSample(float x, float y, float z, double timestamp)
{
    AddAccelerationSample(x, y, z, timestamp);
}

std::string EngineStringFromSystem(const char* utf8) { return utf8 != nullptr ? std::string(utf8) : std::string(); }

void EngineRegisterTouchView(const void* view, int mode) { SetViewTouchProcessing(view, mode); }

void EngineUnregisterTouchView(const void* view) { DropViewTouchProcessing(view); }

std::string EngineLaunchStoryboardName()
{
    RecordShellCall("GetLaunchStoryboardName");
    const char* name = GetLaunchStoryboardName();
    return name != nullptr ? std::string(name) : std::string();
}

void EngineSetConsoleHook(EngineConsoleHook hook) { SetConsoleOutputHook(hook); }

void DisplayActivateDisplayImpl(int) {}

void DisplaySetParamsImpl(int, int, int, int, int) {}

int DisplayRelativeMouseAtImpl(float, float, float* relativeX, float* relativeY)
{
    *relativeX = 0.0f;
    *relativeY = 0.0f;
    return 0;
}

bool IsDisplayActive(int display) { return display == 0; }
