// The native side of the scripting API's RectTransformUtility: hit-testing a
// screen point against a UI rectangle, and snapping points and rectangles
// to whole pixels of their canvas.
#pragma once

#include "Runtime/Numerics/Rect.h"
#include "Runtime/Numerics/Vector2.h"

class Camera;
class Transform;

namespace UI
{
class Canvas;
class RectTransform;

// True for a null rect transform. Without a camera (overlay canvases, whose
// world units are screen pixels) the point is tested against the world
// corners in the screen plane, edges counting as inside; with one, the
// camera's ray through the point against the rectangle's two triangles.
bool RectangleContainsScreenPoint(RectTransform* rect, const Vector2f& screenPoint, Camera* camera);

// The point (in the element's local space) snapped to the root canvas's
// pixel grid; unchanged without a transform or canvas, for world-space
// canvases, a root scale factor of 0, a canvas without a rect transform or
// an element whose placement in the canvas cannot be inverted (scaled to 0).
Vector2f PixelAdjustPoint(const Vector2f& point, Transform* elementTransform, Canvas* canvas);
// The rectangle's edges snapped the same way; (0, 0, 0, 0) without one.
Rectf PixelAdjustRect(RectTransform* rectTransform, Canvas* canvas);
}  // namespace UI
