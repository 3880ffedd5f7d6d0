/*
 * Carries host touch events into the engine. A registered handler sorts each event by phase into
 * one of four engine calls, HandleTouchEvent gives the shared touch buffer an event with the
 * current screen size, and a per-frame update closes the buffer before the mouse simulation and
 * then the game pads run. The handler is set last at start and removed first at shutdown.
 */
#include "Classes/Shell/TouchInput.h"

#include "Classes/Shell/EngineInterface.h"
#include "Classes/Shell/GamePads.h"
#include "Classes/Shell/ShellCallRecorder.h"
#include "Platform/Host/HostTouchInput.h"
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

// The game view's handler: one entry per kind of event, as the view has.
void DispatchTouchEvent(const HostTouchEvent& event)
{
    // The first touch's phase stands for the whole event; an event without touches counts as
    // moved.
    const int32_t phase = event.touchCount > 0 ? event.touches[0].phase : kHostTouchMoved;
    switch (phase)
    {
        case kHostTouchBegan: EngineTouchesBegan(event); break;
        case kHostTouchEnded: EngineTouchesEnded(event); break;
        case kHostTouchCanceled: EngineTouchesCancelled(event); break;
        default: EngineTouchesMoved(event); break;
    }
}
}  // namespace

void StartTouchInput()
{
    RecordShellCall("StartTouchInput");
    GetTouchBuffer().Start();
    ClearAccelerationEvents();
    SetHostTouchHandler(&DispatchTouchEvent);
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
    // With the handler gone first, no host event can be dispatched through it into the buffer
    // after the reset.
    SetHostTouchHandler(nullptr);
    GetTouchBuffer().Reset();
    ClearAccelerationEvents();
}
