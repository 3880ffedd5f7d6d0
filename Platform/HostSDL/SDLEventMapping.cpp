/*
 * Translates SDL events into the host's lifecycle events and picks out changes of audio output.
 * Window events carry a second code, so they pass through a switch of their own. The output
 * argument is written only when the answer is true.
 */
#include "Platform/HostSDL/SDLEventMapping.h"

namespace
{
bool MapWindowEvent(uint8_t windowEvent, HostLifecycleEvent& lifecycleEvent)
{
    switch (windowEvent)
    {
        case SDL_WINDOWEVENT_FOCUS_GAINED: lifecycleEvent = HostLifecycleEvent::kDidBecomeActive; return true;
        case SDL_WINDOWEVENT_FOCUS_LOST: lifecycleEvent = HostLifecycleEvent::kWillResignActive; return true;
        case SDL_WINDOWEVENT_MINIMIZED: lifecycleEvent = HostLifecycleEvent::kDidEnterBackground; return true;
        case SDL_WINDOWEVENT_RESTORED: lifecycleEvent = HostLifecycleEvent::kWillEnterForeground; return true;
        default: return false;
    }
}
}  // namespace

bool MapSDLEvent(const SDL_Event& event, HostLifecycleEvent& lifecycleEvent)
{
    switch (event.type)
    {
        case SDL_WINDOWEVENT: return MapWindowEvent(event.window.event, lifecycleEvent);
        // A quit request and a system termination become the same event, so the receiver cannot
        // tell them apart.
        case SDL_QUIT:
        case SDL_APP_TERMINATING: lifecycleEvent = HostLifecycleEvent::kWillTerminate; return true;
        case SDL_APP_LOWMEMORY: lifecycleEvent = HostLifecycleEvent::kDidReceiveMemoryWarning; return true;
        default: return false;
    }
}

bool IsSDLAudioRouteChange(const SDL_Event& event)
{
    const bool deviceChange = event.type == SDL_AUDIODEVICEADDED || event.type == SDL_AUDIODEVICEREMOVED;
    // adevice is read only for the two device events, because SDL_Event is a union and other
    // events store different data there.
    return deviceChange && event.adevice.iscapture == 0;
}
