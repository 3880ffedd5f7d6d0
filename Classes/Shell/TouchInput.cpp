#include "Classes/Shell/TouchInput.h"

#include "Classes/Shell/GamePads.h"
#include "Classes/Shell/ShellCallRecorder.h"
#include "Runtime/Input/AccelerationState.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TouchBuffer.h"
#include "Runtime/Input/TouchMouseSimulation.h"
#include "Runtime/Textures/ScreenManager.h"

namespace
{
// The engine's screen in pixels; nothing to convert to before it exists.
void ScreenSize(float& width, float& height)
{
    const ScreenManager* screen = GetScreenManagerPtr();
    width = screen != nullptr ? static_cast<float>(screen->GetWidth()) : 0.0f;
    height = screen != nullptr ? static_cast<float>(screen->GetHeight()) : 0.0f;
}
}  // namespace

void StartTouchInput()
{
    RecordShellCall("StartTouchInput");
    GetTouchBuffer().Start();
    ClearAccelerationEvents();
}

void UpdateTouchesForFrame()
{
    RecordShellCall("UpdateTouchesForFrame");
    TouchBuffer& buffer = GetTouchBuffer();
    buffer.CloseFrame();
    if (InputManager* input = GetInputManagerPtr())
    {
        float width = 0.0f;
        float height = 0.0f;
        ScreenSize(width, height);
        GetTouchMouseSimulation().Update(buffer, *input, height);
    }
    UpdateGamePads();
}

void HandleTouchEvent(const HostTouchEvent& event)
{
    float width = 0.0f;
    float height = 0.0f;
    ScreenSize(width, height);
    GetTouchBuffer().HandleTouchEvent(event, width, height);
}

void ShutdownInput()
{
    GetTouchBuffer().Reset();
    ClearAccelerationEvents();
}
