// Taps of a headless run: a finger that touches down and lifts at a point of
// the screen once a number of frame-timer ticks ran. They take the path SDL
// fingers take (DeliverHostTouchEvent), so the touch buffer sees the began
// touch in the frame after it and the ended one in the next.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ScheduledTap
{
    // Delivered once this many frame-timer ticks have run.
    int afterFrame = 0;
    // Points of the screen, origin top-left, as the platform reports fingers.
    float x = 0.0f;
    float y = 0.0f;
};

struct HeadlessTapSchedule
{
    std::vector<ScheduledTap> taps;  // in frame order
    // The screen the points are measured on.
    float screenWidth = 0.0f;
    float screenHeight = 0.0f;
};

// "568,600@2,568,40@4": taps at x,y after frame counts. Entries that do not
// parse, or whose point lies off the screen, are logged through *errors and
// skipped.
HeadlessTapSchedule ParseTapSchedule(const std::string& text, float screenWidth, float screenHeight,
                                     std::string* errors);

// The began and the ended event of one tap, the finger's identity given.
void DeliverHeadlessTap(const ScheduledTap& tap, float screenWidth, float screenHeight, uint64_t identity,
                        double timestamp);
