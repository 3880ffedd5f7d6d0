// MoxelEngine.RectTransformUtility: screen points against UI rectangles
// (containment, the ray through a point, the point on a rectangle's plane),
// pixel snapping, and flipping a layout on an axis or swapping its axes.
#pragma once

#include <cstdint>

#include "Managed/Engine/Ray.h"
#include "Managed/Engine/Rect.h"
#include "Managed/Engine/Vector2.h"
#include "Managed/Engine/Vector3.h"
#include "Platform/ScriptRuntime/Array.h"

namespace MoxelEngine
{
class Camera;
class Canvas;
class RectTransform;
class Transform;

class RectTransformUtility : public ostrac::Object
{
public:
    // True for a null rectangle.
    static bool RectangleContainsScreenPoint(RectTransform* rect, Vector2 screenPoint, Camera* cam);
    static Vector2 PixelAdjustPoint(Vector2 point, Transform* elementTransform, Canvas* canvas);
    static Rect PixelAdjustRect(RectTransform* rectTransform, Canvas* canvas);

    // The camera's ray through the point; without a live camera, a ray from
    // (x, y, -100) along +z.
    static Ray ScreenPointToRay(Camera* cam, Vector2 screenPos);
    // Where the ray through the point meets the rectangle's plane; false
    // (and zero) when it does not in front of the ray. A null rectangle
    // raises the null-reference exception.
    static bool ScreenPointToWorldPointInRectangle(RectTransform* rect, Vector2 screenPoint, Camera* cam,
                                                   Vector3& worldPoint);
    // The same point in the rectangle's own space.
    static bool ScreenPointToLocalPointInRectangle(RectTransform* rect, Vector2 screenPoint, Camera* cam,
                                                   Vector2& localPoint);

    // Mirrors the pivot on the axis (0 x, 1 y); unless keepPositioning,
    // the anchored position and anchors too. Children always flip with
    // their positioning.
    static void FlipLayoutOnAxis(RectTransform* rect, int32_t axis, bool keepPositioning, bool recursive);
    // Swaps x and y of pivot and size delta; unless keepPositioning, of the
    // anchored position and anchors too.
    static void FlipLayoutAxes(RectTransform* rect, bool keepPositioning, bool recursive);

    static ostrac::Array<Vector3> s_Corners;

private:
    // The static constructor's array, made before the first use.
    static void EnsureStatics();
    static Vector2 GetTransposed(Vector2 input) { return Vector2(input.y, input.x); }
};
}  // namespace MoxelEngine
