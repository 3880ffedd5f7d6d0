// Rectangles on the screen in whole pixels.
#pragma once

#include <cmath>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Numerics/Rect.h"

// Both corners rounded (floor(v + 0.5)), so adjacent rectangles stay adjacent.
inline RectInt RoundRectToRectInt(const Rectf& rect)
{
    RectInt pixels;
    pixels.x = static_cast<int>(std::floor(rect.x + 0.5f));
    pixels.y = static_cast<int>(std::floor(rect.y + 0.5f));
    pixels.width = static_cast<int>(std::floor(rect.x + rect.width + 0.5f)) - pixels.x;
    pixels.height = static_cast<int>(std::floor(rect.y + rect.height + 0.5f)) - pixels.y;
    return pixels;
}
