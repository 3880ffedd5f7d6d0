// SDL events as lifecycle events, on synthetic events.
#include <gtest/gtest.h>

#include "Platform/HostSDL/SDLEventMapping.h"

TEST(SDLEventMapping, MapsWindowAndApplicationEventsToLifecycleEvents)
{
    struct Case
    {
        uint32_t type;
        uint8_t windowEvent;
        bool mapped;
        HostLifecycleEvent expected;
    };
    // Where mapped is false the last column is only filler: the loop never compares it. The moved
    // window shows that a window event outside the four lifecycle ones is refused, the key press
    // that an unrelated event type is.
    const Case cases[] = {
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED, true, HostLifecycleEvent::kDidBecomeActive},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST, true, HostLifecycleEvent::kWillResignActive},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED, true, HostLifecycleEvent::kDidEnterBackground},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED, true, HostLifecycleEvent::kWillEnterForeground},
        {SDL_QUIT, 0, true, HostLifecycleEvent::kWillTerminate},
        {SDL_APP_TERMINATING, 0, true, HostLifecycleEvent::kWillTerminate},
        {SDL_APP_LOWMEMORY, 0, true, HostLifecycleEvent::kDidReceiveMemoryWarning},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_MOVED, false, HostLifecycleEvent::kDidBecomeActive},
        {SDL_KEYDOWN, 0, false, HostLifecycleEvent::kDidBecomeActive},
    };
    for (const Case& c : cases)
    {
        SDL_Event event{};
        event.type = c.type;
        // SDL_Event is a union whose type field is common to all its members, so writing
        // window.event leaves the type intact. Rows that are no window events write 0 here, the
        // value the zeroed event already had.
        event.window.event = c.windowEvent;
        HostLifecycleEvent mapped = HostLifecycleEvent::kDidBecomeActive;
        // The cast to int makes the byte print as a number; a uint8_t would be streamed as a
        // character.
        EXPECT_EQ(c.mapped, MapSDLEvent(event, mapped)) << c.type << "/" << int(c.windowEvent);
        if (c.mapped)
        {
            EXPECT_EQ(c.expected, mapped) << c.type << "/" << int(c.windowEvent);
        }
    }
}

TEST(SDLEventMapping, OutputDevicesComingAndGoingAreAudioRouteChanges)
{
    struct Case
    {
        uint32_t type;
        uint8_t capture;
        bool routeChange;
    };
    // SDL reports microphones with the same two event types and sets iscapture for them, so type
    // and flag must both be right before an event counts as a route change.
    const Case cases[] = {
        {SDL_AUDIODEVICEADDED, 0, true},
        {SDL_AUDIODEVICEREMOVED, 0, true},
        {SDL_AUDIODEVICEADDED, 1, false},
        {SDL_AUDIODEVICEREMOVED, 1, false},
        {SDL_WINDOWEVENT, 0, false},
    };
    for (const Case& c : cases)
    {
        SDL_Event event{};
        event.type = c.type;
        event.adevice.iscapture = c.capture;
        EXPECT_EQ(c.routeChange, IsSDLAudioRouteChange(event)) << c.type << "/" << int(c.capture);
        HostLifecycleEvent mapped = HostLifecycleEvent::kDidBecomeActive;
        // This holds for the window event row too, since its window event code stays 0, which is
        // SDL_WINDOWEVENT_NONE.
        EXPECT_FALSE(MapSDLEvent(event, mapped)) << "not a lifecycle event";
    }
}
