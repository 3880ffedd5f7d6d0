// HostTouch: one touch as the platform reports it with a touch event. The
// identity stands for the platform's touch object: it is unique for the
// life of one finger on the surface and never given to another finger, even
// when the device reuses its own finger numbers. Locations are in points,
// origin top-left, in the touch's own view and in the game view. A host
// backend delivers touch events to the handler the shell installs once it
// can take touches (main thread only).
#pragma once

#include <cstddef>
#include <cstdint>

// The phases a platform touch reports; the engine's touch phases share the numbers.
enum HostTouchPhase : int32_t
{
    kHostTouchBegan = 0,
    kHostTouchMoved = 1,
    kHostTouchStationary = 2,
    kHostTouchEnded = 3,
    kHostTouchCanceled = 4,
};

// Whether the finger of a touch in that phase has left the surface.
inline bool IsHostTouchOver(int32_t phase) { return phase == kHostTouchEnded || phase == kHostTouchCanceled; }

struct HostTouchLocation
{
    float x = 0.0f;
    float y = 0.0f;
    float previousX = 0.0f;
    float previousY = 0.0f;
    // The bounds of the view the location is measured in.
    float viewWidth = 0.0f;
    float viewHeight = 0.0f;
};

struct HostTouch
{
    // 0 is no touch.
    uint64_t identity = 0;
    // The view the touch landed in; compared, never dereferenced.
    const void* view = nullptr;
    int32_t phase = kHostTouchBegan;
    double timestamp = 0.0;  // seconds
    int32_t tapCount = 0;
    HostTouchLocation inView;
    HostTouchLocation inGameView;
};

// One touch event: the touches it reports, and the identities of every touch
// the platform still knows (those reported among them).
struct HostTouchEvent
{
    const HostTouch* touches = nullptr;
    size_t touchCount = 0;
    const uint64_t* allTouches = nullptr;
    size_t allTouchCount = 0;
};

using HostTouchHandler = void (*)(const HostTouchEvent& event);

// Null (the default) drops touch events.
void SetHostTouchHandler(HostTouchHandler handler);
void DeliverHostTouchEvent(const HostTouchEvent& event);
