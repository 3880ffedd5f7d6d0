// SDLTouchMapping: SDL's finger events, or the left mouse button where the
// machine has no touch device, as the host's touch events on the game view
// (the window). Each finger on the surface gets an identity of its own, so a
// finger number SDL hands out again after a lift is a new touch. SDL gives
// no tap count: a touch that starts soon after a tap near it counts one
// more tap. Main thread only.
#pragma once

#include <SDL2/SDL_events.h>

#include <cstdint>
#include <vector>

#include "Platform/Host/HostTouch.h"

class SDLTouchMapping
{
public:
    // Taps in a row: the next one within this time and distance of the last.
    static constexpr double kTapInterval = 0.35;  // seconds
    static constexpr float kTapDistance = 16.0f;  // points

    explicit SDLTouchMapping(const void* gameView) : m_GameView(gameView) {}

    // False for an event that is no touch (or a mouse event while a touch
    // device exists). On true, `event` holds the touch, valid until the next call.
    bool Map(const SDL_Event& sdlEvent, float windowWidth, float windowHeight, bool hasTouchDevice,
             HostTouchEvent& event);

private:
    struct Finger
    {
        int64_t device;
        int64_t number;
        HostTouch touch;
        float startX;
        float startY;
    };
    struct Tap
    {
        double time;
        float x;
        float y;
        int32_t count;
    };

    bool Update(int64_t device, int64_t number, int32_t phase, float x, float y, double time, float width,
                float height);
    int32_t TapCountAt(float x, float y, double time) const;
    void RememberTap(const Finger& finger, double time);
    HostTouchEvent Describe();

    const void* m_GameView;
    uint64_t m_NextIdentity = 1;
    std::vector<Finger> m_Fingers;
    bool m_HasTap = false;
    Tap m_LastTap{0.0, 0.0f, 0.0f, 0};
    HostTouch m_Reported;
    std::vector<uint64_t> m_AllTouches;
};
