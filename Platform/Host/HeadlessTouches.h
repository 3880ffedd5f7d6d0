// Taps and drags of a headless run: a finger that touches down at a point of
// the screen once a number of frame-timer ticks ran, and lifts there (a tap)
// or first moves in equal steps to a second point, one step a frame, and
// lifts in the frame after (a drag). They take the path SDL fingers take
// (DeliverHostTouchEvent), so the touch buffer sees each event in the frame
// after it: a tap's ended touch in the frame after its began one.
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
    // A drag's steps to (toX, toY), one a frame; 0 for a tap.
    int moveFrames = 0;
    float toX = 0.0f;
    float toY = 0.0f;
};

struct HeadlessTapSchedule
{
    std::vector<ScheduledTap> taps;  // in frame order
    // The screen the points are measured on.
    float screenWidth = 0.0f;
    float screenHeight = 0.0f;
};

// "568,600@2,700,420>700,180@190+10": a tap at x,y after a frame count, and a
// drag from x,y to x2,y2 touching down after its frame count and moving over
// the given number of frames (1 or more). Entries that do not parse, or
// whose points lie off the screen, are logged through *errors and skipped.
HeadlessTapSchedule ParseTapSchedule(const std::string& text, float screenWidth, float screenHeight,
                                     std::string* errors);

// One event of a finger, its identity given, at a point of the screen.
void DeliverHeadlessTouch(int32_t phase, float x, float y, float screenWidth, float screenHeight, uint64_t identity,
                          double timestamp);
// Where a drag's finger is after that many of its steps.
void DragPointAfter(const ScheduledTap& drag, int steps, float& x, float& y);
