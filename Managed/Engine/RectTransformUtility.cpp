// RectTransformUtility: the internal calls by full name, and the ray,
// plane and flipping geometry computed here.
#include "Managed/Engine/RectTransformUtility.h"

#include "Managed/Engine/Camera.h"
#include "Managed/Engine/Canvas.h"
#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/Plane.h"
#include "Managed/Engine/RectTransform.h"
#include "Platform/ScriptRuntime/Cast.h"
#include "Platform/ScriptRuntime/Exception.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/InternalCalls/RectTransformUtilityCalls.h"

namespace MoxelEngine
{
namespace
{
// How far in front of the screen a ray starts when there is no camera.
constexpr float kNoCameraRayStart = -100.0f;
// The length s_Corners is created with, one element for each corner of a rectangle.
constexpr int32_t kWorldCornerCount = 4;

// The transform's children that are live rect transforms, one at a time,
// asking the count again before each.
template <class Visit>
void ForEachRectChild(RectTransform& rect, Visit&& visit)
{
    // The children are taken by index, so a visit must not remove or reorder them, or a later
    // index would skip or repeat one.
    for (int32_t i = 0; i < rect.childCount(); ++i)
    {
        // A plain transform is passed over together with everything beneath it, since the flips
        // only descend through the children visited here.
        const ostrac::Ref<RectTransform> child = ostrac::As<RectTransform>(rect.GetChild(i).Get());
        if (Object::Exists(child.Get()))
            visit(*child);
    }
}
}  // namespace

ostrac::Array<Vector3> RectTransformUtility::s_Corners;

void RectTransformUtility::EnsureStatics()
{
    // Creates the array on first use and keeps it from then on. Each of the class's other methods
    // calls this first, so it does not matter which of them runs first.
    if (!s_Corners)
        s_Corners = ostrac::Array<Vector3>::Create(kWorldCornerCount);
}

bool RectTransformUtility::RectangleContainsScreenPoint(RectTransform* rect, Vector2 screenPoint, Camera* cam)
{
    EnsureStatics();
    return Calls::RectTransformUtility::INTERNAL_CALL_RectangleContainsScreenPoint(
        static_cast<ostrac::Object*>(rect), &screenPoint, static_cast<ostrac::Object*>(cam));
}

Vector2 RectTransformUtility::PixelAdjustPoint(Vector2 point, Transform* elementTransform, Canvas* canvas)
{
    EnsureStatics();
    // Holds the answer, which the call writes through its last address; point is a copy, so the
    // caller's value stays as it was.
    Vector2 output(0.0f, 0.0f);
    Calls::RectTransformUtility::INTERNAL_CALL_PixelAdjustPoint(&point, static_cast<ostrac::Object*>(elementTransform),
                                                                static_cast<ostrac::Object*>(canvas), &output);
    return output;
}

Rect RectTransformUtility::PixelAdjustRect(RectTransform* rectTransform, Canvas* canvas)
{
    EnsureStatics();
    Rect result{};
    Calls::RectTransformUtility::PixelAdjustRect(static_cast<ostrac::Object*>(rectTransform),
                                                 static_cast<ostrac::Object*>(canvas), &result);
    return result;
}

Ray RectTransformUtility::ScreenPointToRay(Camera* cam, Vector2 screenPos)
{
    EnsureStatics();
    // Without a live camera, screen coordinates serve directly as world x and y, and the ray runs
    // straight along z: (30, 40) starts at (30, 40, -100).
    if (MoxelEngine::Object::Exists(cam))
        return cam->ScreenPointToRay(Vector3(screenPos.x, screenPos.y, 0.0f));
    return Ray(Vector3(screenPos.x, screenPos.y, kNoCameraRayStart), Vector3(0.0f, 0.0f, 1.0f));
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(RectTransform* rect, Vector2 screenPoint, Camera* cam,
                                                              Vector3& worldPoint)
{
    EnsureStatics();
    // Cleared first, so that a false return leaves zero and not a value from an earlier call.
    worldPoint = Vector3(0.0f, 0.0f, 0.0f);
    const Ray ray = ScreenPointToRay(cam, screenPoint);
    // Only null is caught here, and it raises, whereas the flip methods return quietly for a null
    // or destroyed rect.
    if (rect == nullptr)
        ostrac::Raise<ostrac::NullReferenceException>();
    // The plane passes through the transform's position and faces along its local -z. It has no
    // edges, so the point found may lie outside the rectangle itself.
    const Plane plane(rect->rotation() * Vector3(0.0f, 0.0f, -1.0f), rect->position());
    float enter = 0.0f;
    if (!plane.Raycast(ray, enter))
        return false;
    worldPoint = ray.GetPoint(enter);
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(RectTransform* rect, Vector2 screenPoint, Camera* cam,
                                                              Vector2& localPoint)
{
    EnsureStatics();
    localPoint = Vector2(0.0f, 0.0f);
    Vector3 worldPoint;
    // A null rect raises inside this call, so rect can be used below without another test.
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, cam, worldPoint))
        return false;
    // The world point lies in the rectangle's own plane, so its local z is zero up to rounding and
    // can be dropped.
    const Vector3 local = rect->InverseTransformPoint(worldPoint);
    localPoint = Vector2(local.x, local.y);
    return true;
}

void RectTransformUtility::FlipLayoutOnAxis(RectTransform* rect, int32_t axis, bool keepPositioning, bool recursive)
{
    EnsureStatics();
    if (!MoxelEngine::Object::Exists(rect))
        return;
    // The children are flipped with keepPositioning false whatever the caller passed: the flag
    // applies to the topmost rectangle only.
    if (recursive)
        ForEachRectChild(*rect, [axis](RectTransform& child) { FlipLayoutOnAxis(&child, axis, false, true); });

    Vector2 pivot = rect->pivot();
    // Mirrors the pivot, 0.25 becoming 0.75, on x for axis 0 and on y for axis 1. This happens
    // even when the positioning is kept.
    pivot[axis] = 1.0f - pivot[axis];
    rect->set_pivot(pivot);
    if (keepPositioning)
        return;

    Vector2 position = rect->anchoredPosition();
    // The offset is measured from the anchors, which are mirrored below, so its direction
    // reverses.
    position[axis] = -position[axis];
    rect->set_anchoredPosition(position);

    Vector2 anchorMin = rect->anchorMin();
    Vector2 anchorMax = rect->anchorMax();
    // Saved because anchorMin is overwritten before anchorMax needs the old value. The two trade
    // places to keep the minimum below the maximum: 0.1 and 0.4 become 0.6 and 0.9.
    const float min = anchorMin[axis];
    anchorMin[axis] = 1.0f - anchorMax[axis];
    anchorMax[axis] = 1.0f - min;
    rect->set_anchorMin(anchorMin);
    rect->set_anchorMax(anchorMax);
}

void RectTransformUtility::FlipLayoutAxes(RectTransform* rect, bool keepPositioning, bool recursive)
{
    EnsureStatics();
    if (!MoxelEngine::Object::Exists(rect))
        return;
    // As in FlipLayoutOnAxis, the children are flipped in full, positions and anchors included,
    // even when this rectangle keeps its own.
    if (recursive)
        ForEachRectChild(*rect, [](RectTransform& child) { FlipLayoutAxes(&child, false, true); });

    // Pivot and size delta are transposed in either case; keepPositioning holds back only the
    // anchored position and the anchors.
    rect->set_pivot(GetTransposed(rect->pivot()));
    rect->set_sizeDelta(GetTransposed(rect->sizeDelta()));
    if (keepPositioning)
        return;
    rect->set_anchoredPosition(GetTransposed(rect->anchoredPosition()));
    rect->set_anchorMin(GetTransposed(rect->anchorMin()));
    rect->set_anchorMax(GetTransposed(rect->anchorMax()));
}
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::RectTransformUtility, ostrac::Object) { OSTRAC_STATIC_FIELD(s_Corners).Private(); }
