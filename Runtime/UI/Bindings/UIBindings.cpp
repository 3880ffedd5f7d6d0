// The UI binding module: the Canvas, CanvasGroup and CanvasRenderer
// bindings over the native UI canvas classes and the default UI materials,
// and the RectTransformUtility bindings, where null script arguments are
// passed on as none, never raised.
#include <algorithm>
#include <span>

#include "Platform/ScriptRuntime/Field.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/InternalCalls/CanvasCalls.h"
#include "Runtime/InternalCalls/RectTransformUtilityCalls.h"
#include "Runtime/InternalCalls/ScriptValueTypes.h"
#include "Runtime/Modules/ModuleDescriptor.h"
#include "Runtime/Mono/BindingConventions.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/PropertyBindings.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Objects/RectTransform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasManager.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Runtime/UI/RectTransformUtility.h"

namespace
{
using MoxelEngine::Color;
using UI::Canvas;
using UI::CanvasGroup;
using UI::CanvasRenderer;
using UI::UIVertex;

// Self is converted to a reference, so the wrappers below have no null branch for it. Arguments
// that may be missing go through ScriptingObjectToOptionalNative instead, which gives a pointer.
Canvas& SelfCanvas(ScriptingObjectPtr self) { return ScriptingObjectToNative<Canvas>(self); }
CanvasRenderer& SelfRenderer(ScriptingObjectPtr self) { return ScriptingObjectToNative<CanvasRenderer>(self); }

// Asked of the scripting manager on every call; no class handle is kept in this module.
const CommonScriptingClasses& CanvasClasses() { return GetScriptingManager()->GetCommonClasses(); }

// --- Canvas -------------------------------------------------------------------

int32_t Canvas_get_renderMode(ScriptingObjectPtr self) { return SelfCanvas(self).GetRenderMode(); }
// Canvas::GetCamera reads the root canvas, so a nested canvas answers with its root's camera and
// not with a reference stored on itself.
ScriptingObjectRef Canvas_get_worldCamera(ScriptingObjectPtr self)
{
    return NativeToScriptingObject(SelfCanvas(self).GetCamera());
}
ScriptingObjectRef Canvas_GetDefaultCanvasMaterial() { return NativeToScriptingObject(UI::GetDefaultCanvasMaterial()); }
ScriptingObjectRef Canvas_GetDefaultCanvasTextMaterial()
{
    return NativeToScriptingObject(UI::GetDefaultCanvasTextMaterial());
}

// --- CanvasRenderer -------------------------------------------------------------

void CanvasRenderer_SetColor(ScriptingObjectPtr self, Color* color)
{
    // The script colour and ColorRGBAf are separate types, so the value is converted on the way in
    // here and on the way out in CanvasRenderer_GetColor.
    SelfRenderer(self).SetColor(ReadScriptingValue<ColorRGBAf>(color));
}
void CanvasRenderer_GetColor(ScriptingObjectPtr self, Color* color)
{
    WriteScriptingValue(color, SelfRenderer(self).GetColor());
}
void CanvasRenderer_set_isMask(ScriptingObjectPtr self, bool value) { SelfRenderer(self).SetIsMask(value); }
void CanvasRenderer_SetMaterial(ScriptingObjectPtr self, ScriptingObjectPtr material, ScriptingObjectPtr texture)
{
    // Both arguments are optional and are passed on as plain Object pointers; no narrower type is
    // asked for here.
    SelfRenderer(self).SetMaterial(ScriptingObjectToOptionalNative<Object>(material),
                                   ScriptingObjectToOptionalNative<Object>(texture));
}

// The first `count` vertices of a script vertex array, at most its length.
void SetVerticesOf(CanvasRenderer& renderer, ScriptingArrayPtr array, int32_t count)
{
    // The span views the elements of the script's array where they lie, so the pointer passed on
    // below is meant for the duration of this call only.
    const std::span<const UIVertex> vertices = ScriptingArrayInPlace<const UIVertex>(array, CanvasClasses().uiVertex);
    const int32_t available = static_cast<int32_t>(vertices.size());
    // Clamping keeps the read inside the array whatever the script claims: with 100 elements, a
    // count of 120 gives 100, 64 gives 64 and -3 gives 0.
    renderer.SetVertices(vertices.data(), std::clamp(count, 0, available));
}

// The list's items up to its count; a null list (or an object that is no
// list) gives no vertices.
void CanvasRenderer_SetVerticesInternal(ScriptingObjectPtr self, ScriptingObjectPtr list)
{
    CanvasRenderer& renderer = SelfRenderer(self);
    // Each lookup depends on the one before and turns null when that one failed, so the single
    // test of size below covers a null list, a foreign object and a missing field alike.
    ScriptingClassPtr listClass = list != nullptr ? ScriptingObjectGetClass(list) : nullptr;
    ScriptingFieldPtr items =
        listClass != nullptr && IsSystemGenericList(listClass) ? GetListItemsField(listClass) : nullptr;
    // A generic list usually owns a longer array than it has items, as it grows ahead of need. The
    // item count therefore has to come from this field, not from the array's length.
    ScriptingFieldPtr size = items != nullptr ? ScriptingClassGetFieldFromName(listClass, "_size") : nullptr;
    if (size == nullptr)
    {
        // This empties the renderer, whereas a negative size in
        // CanvasRenderer_SetVerticesInternalArray leaves its old vertices in place.
        renderer.SetVertices(nullptr, 0);
        return;
    }
    ScriptingArrayPtr array = nullptr;
    int32_t count = 0;
    // The array and the count are two separate reads of a script object. SetVerticesOf bounds the
    // count by the array actually read, so the two need not agree.
    items->GetValue(list, &array);
    size->GetValue(list, &count);
    SetVerticesOf(renderer, array, count);
}

// The size comes from a script: at most the array's length is read, and a
// negative size is refused, leaving the element as it was.
void CanvasRenderer_SetVerticesInternalArray(ScriptingObjectPtr self, ScriptingArrayPtr vertices, int32_t size)
{
    CanvasRenderer& renderer = SelfRenderer(self);
    // This has to come before SetVerticesOf, whose clamp would turn -1 into 0 and so wipe the
    // vertices instead of keeping them.
    if (size < 0)
    {
        // The renderer's instance ID goes with the message, so the log entry can be tied to the
        // object concerned.
        LogError(
            FormatString("CanvasRenderer.SetVertices: the vertex count %d is negative; the vertices were not changed.",
                         size)
                .c_str(),
            0, renderer.GetInstanceID());
        return;
    }
    SetVerticesOf(renderer, vertices, size);
}
void CanvasRenderer_Clear(ScriptingObjectPtr self) { SelfRenderer(self).Clear(); }
int32_t CanvasRenderer_get_absoluteDepth(ScriptingObjectPtr self) { return SelfRenderer(self).GetAbsoluteDepth(); }

// Calls that convert objects, colours or arrays are bound to the wrappers above; plain values are
// bound straight to the native accessors. A wrapper's parameter list has to match the script's
// declaration of the call.
void RegisterCanvasBindings()
{
    RegisterBinding(Calls::Canvas::get_renderMode, &Canvas_get_renderMode);
    RegisterBinding(Calls::Canvas::get_worldCamera, &Canvas_get_worldCamera);
    // With only a getter given, the property is bound for reading; scaleFactor below names a
    // setter as well and can also be written.
    BindProperty<&Canvas::IsRootCanvas>(Calls::Canvas::isRootCanvas);
    BindProperty<&Canvas::GetScaleFactor, &Canvas::SetScaleFactor>(Calls::Canvas::scaleFactor);
    BindProperty<&Canvas::GetReferencePixelsPerUnit, &Canvas::SetReferencePixelsPerUnit>(
        Calls::Canvas::referencePixelsPerUnit);
    // GetPixelPerfect gives the value in effect, found by walking up to the canvas that decides
    // it, which may differ from the flag stored on this canvas.
    BindProperty<&Canvas::GetPixelPerfect>(Calls::Canvas::pixelPerfect);
    BindProperty<&Canvas::GetRenderOrder>(Calls::Canvas::renderOrder);
    BindProperty<&Canvas::GetSortingOrder>(Calls::Canvas::sortingOrder);
    // This is the layer value Canvas::AwakeFromLoad resolved from the layer's ID, so reading it
    // costs no tag manager lookup.
    BindProperty<&Canvas::GetCachedSortingLayerValue>(Calls::Canvas::cachedSortingLayerValue);
    RegisterBinding(Calls::Canvas::GetDefaultCanvasMaterial, &Canvas_GetDefaultCanvasMaterial);
    RegisterBinding(Calls::Canvas::GetDefaultCanvasTextMaterial, &Canvas_GetDefaultCanvasTextMaterial);

    // The group's properties are bound for reading only.
    BindProperty<&CanvasGroup::GetInteractable>(Calls::CanvasGroup::interactable);
    BindProperty<&CanvasGroup::GetBlocksRaycasts>(Calls::CanvasGroup::blocksRaycasts);
    BindProperty<&CanvasGroup::GetIgnoreParentGroups>(Calls::CanvasGroup::ignoreParentGroups);

    RegisterBinding(Calls::CanvasRenderer::INTERNAL_CALL_SetColor, &CanvasRenderer_SetColor);
    RegisterBinding(Calls::CanvasRenderer::GetColor, &CanvasRenderer_GetColor);
    RegisterBinding(Calls::CanvasRenderer::set_isMask, &CanvasRenderer_set_isMask);
    RegisterBinding(Calls::CanvasRenderer::SetMaterial, &CanvasRenderer_SetMaterial);
    RegisterBinding(Calls::CanvasRenderer::SetVerticesInternal, &CanvasRenderer_SetVerticesInternal);
    RegisterBinding(Calls::CanvasRenderer::SetVerticesInternalArray, &CanvasRenderer_SetVerticesInternalArray);
    RegisterBinding(Calls::CanvasRenderer::Clear, &CanvasRenderer_Clear);
    RegisterBinding(Calls::CanvasRenderer::get_absoluteDepth, &CanvasRenderer_get_absoluteDepth);
}

using MoxelEngine::Rect;
using MoxelEngine::Vector2;

// The point arrives as a pointer to the script's struct and is converted before the test; the
// answer needs no conversion and is returned directly.
bool RectTransformUtility_RectangleContainsScreenPoint(ScriptingObjectPtr rect, Vector2* screenPoint,
                                                       ScriptingObjectPtr camera)
{
    return UI::RectangleContainsScreenPoint(ScriptingObjectToOptionalNative<UI::RectTransform>(rect),
                                            ReadScriptingValue<Vector2f>(screenPoint),
                                            ScriptingObjectToOptionalNative<Camera>(camera));
}

// The element is taken as any Transform, while the rectangle call below asks for a RectTransform.
void RectTransformUtility_PixelAdjustPoint(Vector2* point, ScriptingObjectPtr elementTransform,
                                           ScriptingObjectPtr canvas, Vector2* output)
{
    // The adjusted point is complete before output is written, so point and output may be the same
    // variable.
    WriteScriptingValue(output, UI::PixelAdjustPoint(ReadScriptingValue<Vector2f>(point),
                                                     ScriptingObjectToOptionalNative<Transform>(elementTransform),
                                                     ScriptingObjectToOptionalNative<UI::Canvas>(canvas)));
}

// The rectangle is a struct and goes back through the result pointer, like the point above.
void RectTransformUtility_PixelAdjustRect(ScriptingObjectPtr rectTransform, ScriptingObjectPtr canvas, Rect* result)
{
    WriteScriptingValue(result, UI::PixelAdjustRect(ScriptingObjectToOptionalNative<UI::RectTransform>(rectTransform),
                                                    ScriptingObjectToOptionalNative<UI::Canvas>(canvas)));
}

// Some names carry the INTERNAL_CALL_ prefix and some do not; each has to be the constant that the
// script side declares for that call.
void RegisterRectTransformUtilityBindings()
{
    RegisterBinding(Calls::RectTransformUtility::INTERNAL_CALL_RectangleContainsScreenPoint,
                    &RectTransformUtility_RectangleContainsScreenPoint);
    RegisterBinding(Calls::RectTransformUtility::INTERNAL_CALL_PixelAdjustPoint,
                    &RectTransformUtility_PixelAdjustPoint);
    RegisterBinding(Calls::RectTransformUtility::PixelAdjustRect, &RectTransformUtility_PixelAdjustRect);
}

// The two groups share no state, and neither uses a binding of the other.
void RegisterUIBindings()
{
    RegisterCanvasBindings();
    RegisterRectTransformUtilityBindings();
}
}  // namespace

// The macro receives the function's address, so a new group of bindings must be called from
// RegisterUIBindings to be registered with this module.
MOXEL_BINDING_MODULE(moxel_ui_bindings, &RegisterUIBindings);
