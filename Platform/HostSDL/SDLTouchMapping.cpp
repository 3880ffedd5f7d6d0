/*
 * Tracks the fingers that are down and turns each SDL finger or left mouse event into a host touch
 * event with one changed touch. Map filters the event and scales its position, Update changes the
 * finger list and copies the touch to m_Reported, and Describe builds the event around that copy.
 * Tap counts pass from one touch to the next through m_LastTap, written at a lift and read at the
 * next down.
 */
#include "Platform/HostSDL/SDLTouchMapping.h"

#include <SDL2/SDL_touch.h>

#include <algorithm>
#include <cmath>

namespace
{
// The mouse is finger 0 of a device no touch screen uses.
constexpr int64_t kMouseDevice = -2;
constexpr int64_t kMouseFinger = 0;
constexpr double kMillisecondsPerSecond = 1000.0;

// SDL stamps events in milliseconds: 1500 becomes 1.5.
double Seconds(uint32_t timestamp) { return static_cast<double>(timestamp) / kMillisecondsPerSecond; }

float Distance(float ax, float ay, float bx, float by) { return std::hypot(ax - bx, ay - by); }
}  // namespace

bool SDLTouchMapping::Map(const SDL_Event& sdlEvent, float windowWidth, float windowHeight, bool hasTouchDevice,
                          HostTouchEvent& event)
{
    bool mapped = false;
    switch (sdlEvent.type)
    {
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
        {
            const SDL_TouchFingerEvent& finger = sdlEvent.tfinger;
            // Fingers SDL makes up from the mouse: the mouse is handled itself.
            if (finger.touchId == SDL_MOUSE_TOUCHID)
                return false;
            const int32_t phase = sdlEvent.type == SDL_FINGERDOWN ? kHostTouchBegan
                                  : sdlEvent.type == SDL_FINGERUP ? kHostTouchEnded
                                                                  : kHostTouchMoved;
            // SDL gives finger positions as fractions of the window, so they are scaled here: x
            // 0.5 in a window 800 wide becomes 400. Mouse positions below are already in window
            // coordinates and pass unscaled.
            mapped = Update(finger.touchId, finger.fingerId, phase, finger.x * windowWidth, finger.y * windowHeight,
                            Seconds(finger.timestamp), windowWidth, windowHeight);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        {
            const SDL_MouseButtonEvent& button = sdlEvent.button;
            // SDL also makes mouse events from touches; taking them would report the same contact
            // twice.
            if (hasTouchDevice || button.which == SDL_TOUCH_MOUSEID || button.button != SDL_BUTTON_LEFT)
                return false;
            mapped = Update(kMouseDevice, kMouseFinger, sdlEvent.type == SDL_MOUSEBUTTONDOWN ? kHostTouchBegan : kHostTouchEnded,
                            static_cast<float>(button.x), static_cast<float>(button.y), Seconds(button.timestamp),
                            windowWidth, windowHeight);
            break;
        }
        case SDL_MOUSEMOTION:
        {
            const SDL_MouseMotionEvent& motion = sdlEvent.motion;
            // Motion without the left button held is hovering and belongs to no touch.
            if (hasTouchDevice || motion.which == SDL_TOUCH_MOUSEID || (motion.state & SDL_BUTTON_LMASK) == 0)
                return false;
            mapped = Update(kMouseDevice, kMouseFinger, kHostTouchMoved, static_cast<float>(motion.x), static_cast<float>(motion.y),
                            Seconds(motion.timestamp), windowWidth, windowHeight);
            break;
        }
        default: return false;
    }
    if (mapped)
        event = Describe();
    return mapped;
}

bool SDLTouchMapping::Update(int64_t device, int64_t number, int32_t phase, float x, float y, double time, float width,
                             float height)
{
    // Device and number are matched together, because a number alone need not be unique across
    // devices.
    auto found = std::find_if(m_Fingers.begin(), m_Fingers.end(),
                              [&](const Finger& finger) { return finger.device == device && finger.number == number; });
    if (phase == kHostTouchBegan)
    {
        // A down for a finger still held means SDL lost its lift: the old touch ends here.
        if (found != m_Fingers.end())
            m_Fingers.erase(found);
        // The start position stays fixed for the drag test at the lift, while the touch's own
        // location moves on.
        Finger finger{device, number, HostTouch(), x, y};
        finger.touch.identity = m_NextIdentity++;
        finger.touch.view = m_GameView;
        finger.touch.tapCount = TapCountAt(x, y, time);
        // At a down there is no earlier position, so the previous one equals the current one.
        finger.touch.inView = HostTouchLocation{x, y, x, y, width, height};
        m_Fingers.push_back(finger);
        found = m_Fingers.end() - 1;
    }
    else if (found == m_Fingers.end())
    {
        // Motion or a lift of a finger that never went down here.
        return false;
    }
    HostTouch& touch = found->touch;
    touch.phase = phase;
    touch.timestamp = time;
    // The old position is read into the previous slot before the assignment replaces it.
    touch.inView = HostTouchLocation{x, y, touch.inView.x, touch.inView.y, width, height};
    // The game view is the whole window, so both locations are equal.
    touch.inGameView = touch.inView;
    // The event points at this copy, which outlives the erase of a lifted finger below.
    m_Reported = touch;
    if (phase == kHostTouchEnded)
    {
        // The finger's number is free again at once; a later down is a new touch.
        RememberTap(*found, time);
        m_Fingers.erase(found);
    }
    return true;
}

int32_t SDLTouchMapping::TapCountAt(float x, float y, double time) const
{
    // Time runs from the last lift to this down. After a first tap lifted at 10.0 s at (100, 100),
    // a down at 10.3 s at (110, 100) is 0.3 s and 10 points away, so it counts 2. A down at 10.4 s
    // starts again at 1.
    if (m_HasTap && time - m_LastTap.time <= kTapInterval && Distance(x, y, m_LastTap.x, m_LastTap.y) <= kTapDistance)
        return m_LastTap.count + 1;
    return 1;
}

void SDLTouchMapping::RememberTap(const Finger& finger, double time)
{
    const HostTouch& touch = finger.touch;
    // A finger that wandered off its start was a drag, not a tap.
    m_HasTap = Distance(touch.inView.x, touch.inView.y, finger.startX, finger.startY) <= kTapDistance;
    // Stored after a drag too, but m_HasTap is then false and TapCountAt ignores it.
    m_LastTap = Tap{time, touch.inView.x, touch.inView.y, touch.tapCount};
}

// The event returned points into m_Reported and m_AllTouches, so the next mapped event overwrites
// what it shows.
HostTouchEvent SDLTouchMapping::Describe()
{
    m_AllTouches.clear();
    for (const Finger& finger : m_Fingers)
        m_AllTouches.push_back(finger.touch.identity);
    // A lifted finger is still among the touches of its own event.
    if (m_Reported.phase == kHostTouchEnded)
        m_AllTouches.push_back(m_Reported.identity);
    return HostTouchEvent{&m_Reported, 1, m_AllTouches.data(), m_AllTouches.size()};
}
