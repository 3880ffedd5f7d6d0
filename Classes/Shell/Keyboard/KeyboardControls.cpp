/*
 * Computes the bounding box of two rectangles, passing over one whose width or height is zero or
 * less, so that a blank rectangle at the origin cannot stretch the result.
 */
#include "Classes/Shell/Keyboard/KeyboardControls.h"

#include <algorithm>

namespace
{
bool IsEmpty(const Rectf& rect) { return rect.width <= 0.0f || rect.height <= 0.0f; }
}  // namespace

Rectf UnionOfRects(const Rectf& a, const Rectf& b)
{
    if (IsEmpty(a))
        return b;
    if (IsEmpty(b))
        return a;
    const float left = std::min(a.x, b.x);
    const float top = std::min(a.y, b.y);
    const float right = std::max(a.x + a.width, b.x + b.width);
    const float bottom = std::max(a.y + a.height, b.y + b.height);
    return Rectf{left, top, right - left, bottom - top};
}
