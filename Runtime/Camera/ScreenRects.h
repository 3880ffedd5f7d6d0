// Rectangles on the screen in whole pixels.
#pragma once

#include <algorithm>
#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Numerics/Rect.h"

// Screen coordinates beyond this (and NaN, as 0) are held here before they
// become integers: converting a float outside the integer range is undefined.
inline constexpr float kMaxPixelCoordinate = 16777216.0f;

inline float HeldPixelCoordinate(float value)
{
    return value == value ? std::clamp(value, -kMaxPixelCoordinate, kMaxPixelCoordinate) : 0.0f;
}

// A screen coordinate rounded half up (floor(v + 0.5)): a negative value is
// stepped down first so truncation floors it; in double, where the step
// does not round a whole value past itself. -0.5 gives 0, -0.6 gives -1.
inline int32_t RoundPixelCoordinate(float value)
{
    double shifted = static_cast<double>(HeldPixelCoordinate(value)) + 0.5;
    if (shifted < 0.0)
        shifted -= 0.99999994;
    return static_cast<int32_t>(shifted);
}

// The near edges rounded half up; the far edges rounded the same way but
// never below 0, so a rectangle reaching left of the origin keeps its width
// up to 0: (-2.5, 0, 1, 1) gives x -2 and width 2.
inline RectInt RoundRectToRectInt(const Rectf& rect)
{
    const auto farEdge = [](float value) {
        return static_cast<int32_t>(std::max(HeldPixelCoordinate(value) + 0.5f, 0.0f));
    };
    RectInt pixels;
    pixels.x = RoundPixelCoordinate(rect.x);
    pixels.y = RoundPixelCoordinate(rect.y);
    pixels.width = farEdge(rect.x + rect.width) - pixels.x;
    pixels.height = farEdge(rect.y + rect.height) - pixels.y;
    return pixels;
}
