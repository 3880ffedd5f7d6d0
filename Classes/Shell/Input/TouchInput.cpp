#include "Classes/Shell/Input/TouchInput.h"

#include <vector>

#include "Classes/Shell/App/AdsAccess.h"
#include "Classes/Shell/App/AppController.h"
#include "Classes/Shell/App/ShellCallRecorder.h"
#include "Classes/Shell/App/TouchesFile.h"
#include "Classes/Shell/App/VideoAccess.h"
#include "Classes/Shell/Input/GamePads.h"
#include "Classes/Shell/Keyboard/KeyboardOverlay.h"
#include "Classes/Shell/Views/MoxelView.h"
#include "Platform/Host/HostRunLoop.h"
#include "Platform/Host/HostTouch.h"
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

// The host's touches go to the game view, which hands them to the engine
// by kind; before the view exists they go to the buffer directly.
void DispatchTouchEvent(const HostTouchEvent& hostEvent)
{
    const HostBackend* backend = GetRunningHostBackend();
    RecordTouchDowns(hostEvent, backend != nullptr ? backend->GetFramesRun() : 0);
    // A full-screen movie covers the game view and its banners, and takes their touches.
    if (DispatchTouchesToInstalledMovie(hostEvent))
        return;
    // The keyboard lies over the game and its banners: its touches are its
    // own, and the buffer ignores them.
    static std::vector<HostTouch> s_KeyboardTouches;
    const HostTouchEvent keyboardEvent = RouteTouchesToKeyboard(hostEvent, s_KeyboardTouches);
    // Touches on an ad banner are the banner's, and still reach the buffer.
    static std::vector<HostTouch> s_RoutedTouches;
    const HostTouchEvent event = RouteTouchesToInstalledAds(keyboardEvent, s_RoutedTouches);
    const MoxelAppController* controller = GetAppController();
    MoxelView* view = controller != nullptr ? controller->moxelView() : nullptr;
    if (view == nullptr)
    {
        HandleTouchEvent(event);
        return;
    }
    const int32_t phase = event.touchCount > 0 ? event.touches[0].phase : kHostTouchMoved;
    switch (phase)
    {
        case kHostTouchBegan: view->touchesBegan(event); break;
        case kHostTouchEnded: view->touchesEnded(event); break;
        case kHostTouchCanceled: view->touchesCancelled(event); break;
        default: view->touchesMoved(event); break;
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
    SetHostTouchHandler(nullptr);
    ResetTouches();
    ResetKeyboardTouches();
    ClearAccelerationEvents();
}
