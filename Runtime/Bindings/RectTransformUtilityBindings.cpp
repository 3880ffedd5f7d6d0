// The RectTransformUtility bindings: null script arguments are passed on
// as none, never raised.
#include "Runtime/Bindings/BindingGroups.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/InternalCalls/RectTransformUtilityCalls.h"
#include "Runtime/InternalCalls/ScriptValueTypes.h"
#include "Runtime/Mono/BindingConventions.h"
#include "Runtime/Objects/RectTransform.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/RectTransformUtility.h"

namespace
{
using MoxelEngine::Rect;
using MoxelEngine::Vector2;

// Bridges three script calls to the native UI functions: testing a screen point against a
// rectangle, and adjusting a point or a rectangle to pixels. Each turns its script objects into
// native pointers that may be null, so what a missing transform, camera or canvas means is decided
// by the UI function. Vectors are read through pointers, and an adjusted value is written through
// the last one.
bool RectTransformUtility_RectangleContainsScreenPoint(ScriptingObjectPtr rect, Vector2* screenPoint,
                                                       ScriptingObjectPtr camera)
{
    return UI::RectangleContainsScreenPoint(ScriptingObjectToOptionalNative<UI::RectTransform>(rect),
                                            ReadScriptingValue<Vector2f>(screenPoint),
                                            ScriptingObjectToOptionalNative<Camera>(camera));
}

void RectTransformUtility_PixelAdjustPoint(Vector2* point, ScriptingObjectPtr elementTransform,
                                           ScriptingObjectPtr canvas, Vector2* output)
{
    // The adjusted point is complete before anything is written, so point and output may be the
    // same address. The element is converted as a plain Transform, where the other two calls ask
    // for a RectTransform.
    WriteScriptingValue(output, UI::PixelAdjustPoint(ReadScriptingValue<Vector2f>(point),
                                                     ScriptingObjectToOptionalNative<Transform>(elementTransform),
                                                     ScriptingObjectToOptionalNative<UI::Canvas>(canvas)));
}

void RectTransformUtility_PixelAdjustRect(ScriptingObjectPtr rectTransform, ScriptingObjectPtr canvas, Rect* result)
{
    WriteScriptingValue(result, UI::PixelAdjustRect(ScriptingObjectToOptionalNative<UI::RectTransform>(rectTransform),
                                                    ScriptingObjectToOptionalNative<UI::Canvas>(canvas)));
}
}  // namespace

void RegisterRectTransformUtilityBindings()
{
    // The names do not follow one pattern: two carry the INTERNAL_CALL_ prefix and PixelAdjustRect
    // does not, although it also returns its value through a pointer.
    RegisterBinding(Calls::RectTransformUtility::INTERNAL_CALL_RectangleContainsScreenPoint,
                    &RectTransformUtility_RectangleContainsScreenPoint);
    RegisterBinding(Calls::RectTransformUtility::INTERNAL_CALL_PixelAdjustPoint,
                    &RectTransformUtility_PixelAdjustPoint);
    RegisterBinding(Calls::RectTransformUtility::PixelAdjustRect, &RectTransformUtility_PixelAdjustRect);
}
