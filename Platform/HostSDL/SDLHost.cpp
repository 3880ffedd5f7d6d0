/*
 * Runs the application in an SDL window: it pumps SDL events to the host's handlers, counts
 * frames, waits and presents. CreateSDLHost starts SDL and makes the window, and
 * CreateSDLGLESContext must come after it because the context needs that window. Window, context
 * and external screens are file-wide state shared by the free functions and the backend object,
 * whose destructor releases them and shuts SDL down.
 */
#include "Platform/HostSDL/SDLHost.h"

#include <SDL2/SDL.h>
#include <time.h>

#include <cstdlib>
#include <map>
#include <string>

#include "Platform/EGLContext/EGLContextGLES.h"
#include "Platform/Host/ApplicationNotifications.h"
#include "Platform/Host/DeviceOrientation.h"
#include "Platform/Host/HostScreens.h"
#include "Platform/Host/HostTouch.h"
#include "Platform/Host/IdleTimer.h"
#include "Platform/HostSDL/SDLEventMapping.h"
#include "Platform/HostSDL/SDLTextMapping.h"
#include "Platform/HostSDL/SDLTouchMapping.h"
#include "Runtime/Core/LogMessage.h"

namespace
{
constexpr int kWindowWidth = 1136;
constexpr int kWindowHeight = 640;

// Both are null until created and again after the host is destroyed, and the functions here test
// them to see what exists.
SDL_Window* g_Window = nullptr;
SDL_GLContext g_Context = nullptr;
// SDL's display index of every external screen, and its host screen.
std::map<int, int> g_ExternalScreens;

void ConnectSDLDisplay(int index)
{
    SDL_Rect bounds;
    // The map check keeps a display from being connected twice, as when the start-up scan and a
    // later event both name it. A display whose bounds cannot be read is left out.
    if (index <= 0 || g_ExternalScreens.count(index) != 0 || SDL_GetDisplayBounds(index, &bounds) != 0)
        return;
    g_ExternalScreens[index] = ConnectHostScreen(static_cast<float>(bounds.w), static_cast<float>(bounds.h), 1.0f);
}

void DisconnectSDLDisplay(int index)
{
    const auto found = g_ExternalScreens.find(index);
    if (found == g_ExternalScreens.end())
        return;
    DisconnectHostScreen(found->second);
    // Forgetting the index lets a display that later gets the same number connect afresh.
    g_ExternalScreens.erase(found);
}

// The key that turns the simulated device a quarter turn.
constexpr SDL_Keycode kRotateDeviceKey = SDLK_F8;

bool HandleRotationKey(const SDL_Event& event)
{
    if (event.type != SDL_KEYDOWN || event.key.keysym.sym != kRotateDeviceKey)
        return false;
    // Holding the key turns the device once; the repeats are still consumed, so no later handler
    // sees them.
    if (event.key.repeat == 0)
        RotateDeviceQuarterTurn();
    return true;
}

// Display 0 is the window's screen; every other one is an external screen.
bool HandleDisplayEvent(const SDL_Event& event)
{
    if (event.type != SDL_DISPLAYEVENT)
        return false;
    if (event.display.event == SDL_DISPLAYEVENT_CONNECTED)
        ConnectSDLDisplay(static_cast<int>(event.display.display));
    else if (event.display.event == SDL_DISPLAYEVENT_DISCONNECTED)
        DisconnectSDLDisplay(static_cast<int>(event.display.display));
    // Display events of other kinds count as handled too and go no further.
    return true;
}

bool IsScreenSaverEnabled() { return SDL_IsScreenSaverEnabled() == SDL_TRUE; }

void SetScreenSaverEnabled(bool enabled)
{
    if (enabled)
        SDL_EnableScreenSaver();
    else
        SDL_DisableScreenSaver();
}

// The idle timer of a window is the desktop's screen saver.
const IdleTimerSwitch kScreenSaverSwitch = {&IsScreenSaverEnabled, &SetScreenSaverEnabled};

class SDLHost : public HostBackend
{
public:
    explicit SDLHost(int frameCount) : m_FrameCount(frameCount) { SetIdleTimerSwitch(&kScreenSaverSwitch); }
    ~SDLHost() override
    {
        // The switch goes first because its functions call SDL, which ends below. The context is
        // then deleted before its window, and SDL_Quit comes last.
        SetIdleTimerSwitch(nullptr);
        if (g_Context != nullptr)
            SDL_GL_DeleteContext(g_Context);
        if (g_Window != nullptr)
            SDL_DestroyWindow(g_Window);
        g_Context = nullptr;
        g_Window = nullptr;
        g_ExternalScreens.clear();
        SDL_Quit();
    }

    FrameClock GetFrameClock() const override { return &GetMonotonicNanoseconds; }

    void PumpEvents(const HostEventHandler& handler) override
    {
        if (!m_Started)
        {
            // The system reports the first activation once launching is done.
            m_Started = true;
            handler(HostLifecycleEvent::kDidBecomeActive);
        }
        SDL_Event event;
        // Once termination has been passed on, the loop stops and leaves later events unread.
        while (!m_Terminated && SDL_PollEvent(&event))
        {
            // The first handler that claims an event ends the chain, so the lifecycle mapping sees
            // only what all of them declined.
            if (HandleDisplayEvent(event) || HandleRotationKey(event) || HandleTouchEvent(event) ||
                HandleTextEvent(event))
                continue;
            if (IsSDLAudioRouteChange(event))
            {
                PostAudioRouteChange();
                continue;
            }
            HostLifecycleEvent lifecycleEvent;
            if (!MapSDLEvent(event, lifecycleEvent))
                continue;
            handler(lifecycleEvent);
            m_Terminated = lifecycleEvent == HostLifecycleEvent::kWillTerminate;
        }
        // A frame count of 0 or less means no limit. With 3, the first pump after three timer
        // ticks sends the termination, and m_Terminated keeps it from being sent again.
        if (!m_Terminated && m_FrameCount > 0 && m_FramesRun >= m_FrameCount)
        {
            m_Terminated = true;
            handler(HostLifecycleEvent::kWillTerminate);
        }
    }

    void WaitUntil(uint64_t time) override
    {
        // The time is split into whole seconds and the rest: 2,500,000,000 ns becomes 2 s and
        // 500,000,000 ns. It is a point on CLOCK_MONOTONIC, not a duration, so a time already past
        // returns at once. A signal can end the wait early.
        const timespec deadline{static_cast<time_t>(time / kNanosecondsPerSecond),
                                static_cast<long>(time % kNanosecondsPerSecond)};
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr);
    }

    void OnFrameTimerTick() override { ++m_FramesRun; }
    int GetFramesRun() const override { return m_FramesRun; }
    void OnIdleTurn() override {}
    bool ShouldQuit() const override { return m_Terminated; }
    bool HasWindow() const override { return g_Window != nullptr; }
    void ResizeWindow(int width, int height) override
    {
        if (g_Window != nullptr)
            SDL_SetWindowSize(g_Window, width, height);
    }
    void PresentFrame() override
    {
        if (g_Window == nullptr || g_Context == nullptr)
            return;
        // The present may run on a render thread that holds the context:
        // SDL keeps the current window per thread, so that thread names it.
        if (SDL_GL_GetCurrentWindow() != g_Window)
            SDL_GL_MakeCurrent(g_Window, g_Context);
        SDL_GL_SwapWindow(g_Window);
    }

private:
    // Fingers, or the mouse where there is no touch screen, on the window.
    bool HandleTouchEvent(const SDL_Event& event)
    {
        int width = 0;
        int height = 0;
        // The size is read for each event, so positions are mapped against the window as it is
        // after any resize.
        SDL_GetWindowSize(g_Window, &width, &height);
        HostTouchEvent touchEvent;
        if (!m_Touches.Map(event, static_cast<float>(width), static_cast<float>(height), SDL_GetNumTouchDevices() > 0,
                           touchEvent))
            return false;
        DeliverHostTouchEvent(touchEvent);
        return true;
    }

    bool HandleTextEvent(const SDL_Event& event)
    {
        HostTextEvent textEvent;
        if (!MapSDLTextEvent(event, textEvent))
            return false;
        DeliverHostTextEvent(textEvent);
        return true;
    }

    // Takes the window's value when the host is constructed, so the window must exist by then;
    // CreateSDLHost makes them in that order.
    SDLTouchMapping m_Touches{g_Window};
    int m_FrameCount;
    int m_FramesRun = 0;
    bool m_Started = false;
    bool m_Terminated = false;
};
}  // namespace

std::unique_ptr<HostBackend> CreateSDLHost(int frameCount)
{
    // ES contexts through EGL, so the engine's EGL glue can adopt them.
    setenv("SDL_VIDEO_X11_FORCE_EGL", "1", 0);
    KeepGLDriverLoaded();
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
    {
        LogError((std::string("SDL: no video: ") + SDL_GetError()).c_str());
        return nullptr;
    }
    // Set before the window is created, since SDL takes GL attributes into account when it makes
    // an OpenGL window.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    g_Window = SDL_CreateWindow("pellmora", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWindowWidth,
                                kWindowHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    if (g_Window == nullptr)
    {
        LogError((std::string("SDL: no window: ") + SDL_GetError()).c_str());
        SDL_Quit();
        return nullptr;
    }
    // Connects the external displays already present at start; those plugged in later arrive as
    // display events.
    for (int index = 1; index < SDL_GetNumVideoDisplays(); ++index)
        ConnectSDLDisplay(index);
    return std::make_unique<SDLHost>(frameCount);
}

bool CreateSDLGLESContext(int apiVersion)
{
    if (g_Window == nullptr)
        return false;
    // A later call makes no second context, so its apiVersion has no effect.
    if (g_Context != nullptr)
        return AdoptCurrentEGLContext();
    // Version 3 or higher asks for ES 3.0, anything lower for ES 2.0. The attributes must be set
    // before the context is created.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, apiVersion >= 3 ? 3 : 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    g_Context = SDL_GL_CreateContext(g_Window);
    if (g_Context == nullptr)
    {
        LogError((std::string("SDL: no OpenGL ES context: ") + SDL_GetError()).c_str());
        return false;
    }
    // The adoption works on the calling thread's current context, so the new one is made current
    // first.
    SDL_GL_MakeCurrent(g_Window, g_Context);
    return AdoptCurrentEGLContext();
}
