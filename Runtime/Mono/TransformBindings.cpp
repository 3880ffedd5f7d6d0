// The Transform and RectTransform bindings over the native transform.
#include "Runtime/Mono/MonoBindings.h"

#include "Runtime/InternalCalls/TransformCalls.h"
#include "Runtime/Mono/BindingConventions.h"
#include "Runtime/Mono/PropertyBindings.h"
#include "Runtime/Objects/RectTransform.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformHierarchy.h"
#include "Runtime/Objects/TransformPaths.h"

namespace
{
using MoxelEngine::Matrix4x4;
using MoxelEngine::Quaternion;
using MoxelEngine::Rect;
using MoxelEngine::Vector2;
using MoxelEngine::Vector3;
using UI::RectTransform;

// Connects the script-side Transform and RectTransform calls to the native transform.
// RegisterTransformBindings runs four groups: value properties bound directly to getters and
// setters, vector conversions made from one template, hierarchy calls written as small lambdas,
// and the rectangle's properties. The handwritten handlers first turn the managed object into its
// native transform through Self, then call the native method and convert the result back for the
// script. They keep no state between calls.
constexpr char kChildOutOfBounds[] = "Transform child out of bounds";

// For the object a call is made on, which must have a native transform because a reference is
// returned. Arguments that may be null, such as a new parent, go through
// ScriptingObjectToOptionalNative instead.
Transform& Self(ScriptingObjectPtr self) { return ScriptingObjectToNative<Transform>(self); }

// --- Values ---------------------------------------------------------------------

void RegisterValueBindings()
{
    // The setters run the transform's change notifications.
    BindProperty<&Transform::GetPosition, &Transform::SetPosition>(Calls::Transform::position);
    BindProperty<&Transform::GetLocalPosition, &Transform::SetLocalPosition>(Calls::Transform::localPosition);
    BindProperty<&Transform::GetLocalEulerAngles, &Transform::SetLocalEulerAngles>(Calls::Transform::localEulerAngles);
    BindProperty<&Transform::GetRotation, &Transform::SetRotation>(Calls::Transform::rotation);
    // Stored normalised; a rotation too short to normalise becomes the identity.
    BindProperty<&Transform::GetLocalRotation, &Transform::SetLocalRotationSafe>(Calls::Transform::localRotation);
    BindProperty<&Transform::GetLocalScale, &Transform::SetLocalScale>(Calls::Transform::localScale);
    // Bound without a setter, as are the two matrices below, so scripts can only read them. A
    // world scale is lossy because rotated parents with uneven scales can produce a skew that
    // three factors cannot express.
    BindProperty<&Transform::GetWorldScaleLossy>(Calls::Transform::lossyScale);
    BindProperty<&Transform::GetWorldToLocalMatrix>(Calls::Transform::worldToLocalMatrix);
    BindProperty<&Transform::GetLocalToWorldMatrix>(Calls::Transform::localToWorldMatrix);
}

// --- Conversions (the result through the address of the caller's zeroed local) ----

template <Vector3f (Transform::*Convert)(const Vector3f&) const>
void ConvertVector(ScriptingObjectPtr self, Vector3* vector, Vector3* result)
{
    const Transform& transform = Self(self);
    // The converted vector is held in a local before anything is written, so the call also works
    // when vector and result are the same address.
    const Vector3f converted = (transform.*Convert)(ReadScriptingValue<Vector3f>(vector));
    WriteScriptingValue(result, converted);
}

void RegisterConversionBindings()
{
    // The conversion method is a template argument, so each line here yields a separate plain
    // function with the same signature. No method pointer has to be looked up or passed along at
    // call time.
    RegisterBinding(Calls::Transform::INTERNAL_CALL_TransformDirection, &ConvertVector<&Transform::TransformDirection>);
    RegisterBinding(Calls::Transform::INTERNAL_CALL_InverseTransformDirection,
                    &ConvertVector<&Transform::InverseTransformDirection>);
    RegisterBinding(Calls::Transform::INTERNAL_CALL_TransformPoint, &ConvertVector<&Transform::TransformPoint>);
    RegisterBinding(Calls::Transform::INTERNAL_CALL_InverseTransformPoint,
                    &ConvertVector<&Transform::InverseTransformPoint>);
}

// --- Hierarchy -----------------------------------------------------------------------

int32_t ChildCount(ScriptingObjectPtr self) { return Self(self).GetChildrenCount(); }

void RegisterHierarchyBindings()
{
    // The unary plus turns a lambda without captures into an ordinary function pointer. A handler
    // that captured something would not compile in this form.
    RegisterBinding(
        Calls::Transform::get_parentInternal,
        +[](ScriptingObjectPtr self) { return NativeToScriptingObject(Self(self).GetParent()); });
    // A null or destroyed parent makes the transform a root.
    RegisterBinding(
        Calls::Transform::set_parentInternal, +[](ScriptingObjectPtr self, ScriptingObjectPtr value) {
            Transform& transform = Self(self);
            // The last argument is the one SetParent below receives as worldPositionStays:
            // assigning the parent property keeps the transform's place in the world, while the
            // method lets the script choose.
            SetParent(transform, ScriptingObjectToOptionalNative<Transform>(value), true);
        });
    RegisterBinding(
        Calls::Transform::SetParent, +[](ScriptingObjectPtr self, ScriptingObjectPtr parent, bool worldPositionStays) {
            Transform& transform = Self(self);
            // A null or destroyed parent makes a root here too.
            SetParent(transform, ScriptingObjectToOptionalNative<Transform>(parent), worldPositionStays);
        });
    // The property getter and the older-style method are separate calls on the script side and
    // share one handler.
    RegisterBinding(Calls::Transform::get_childCount, &ChildCount);
    RegisterBinding(Calls::Transform::GetChildCount, &ChildCount);
    RegisterBinding(
        Calls::Transform::GetChild, +[](ScriptingObjectPtr self, int32_t index) {
            Transform& transform = Self(self);
            // Tested before GetChild is reached: with three children the indices 0 to 2 pass,
            // while -1 and 3 raise the exception. A transform without children refuses every
            // index.
            if (index < 0 || index >= transform.GetChildrenCount())
                RaiseEngineException("%s", kChildOutOfBounds);
            return NativeToScriptingObject(transform.GetChild(index));
        });
    RegisterBinding(
        Calls::Transform::SetAsFirstSibling, +[](ScriptingObjectPtr self) {
            Transform& transform = Self(self);
            SetSiblingIndex(transform, 0, true);
        });
    RegisterBinding(
        Calls::Transform::Find, +[](ScriptingObjectPtr self, ScriptingStringPtr name) {
            Transform& transform = Self(self);
            // The converted path is kept in a local because the search receives only a pointer to
            // its characters, which must stay valid until it returns.
            const std::string path = ICallString{name}.ToUTF8();
            return NativeToScriptingObject(FindRelativeTransformWithPath(transform, path.c_str(), false));
        });
}

// --- Rectangle -------------------------------------------------------------------------

void RegisterRectBindings()
{
    // Read only: scripts change the rectangle through the anchors, position, size and pivot bound
    // below, each of which has a setter.
    BindProperty<&RectTransform::GetRect>(Calls::RectTransform::rect);
    BindProperty<&RectTransform::GetAnchorMin, &RectTransform::SetAnchorMin>(Calls::RectTransform::anchorMin);
    BindProperty<&RectTransform::GetAnchorMax, &RectTransform::SetAnchorMax>(Calls::RectTransform::anchorMax);
    BindProperty<&RectTransform::GetAnchoredPosition, &RectTransform::SetAnchoredPosition>(
        Calls::RectTransform::anchoredPosition);
    BindProperty<&RectTransform::GetSizeDelta, &RectTransform::SetSizeDelta>(Calls::RectTransform::sizeDelta);
    BindProperty<&RectTransform::GetPivot, &RectTransform::SetPivot>(Calls::RectTransform::pivot);
}
}  // namespace

void RegisterTransformBindings()
{
    // The groups register different calls and none uses what another has registered, so their
    // order is free.
    RegisterValueBindings();
    RegisterConversionBindings();
    RegisterHierarchyBindings();
    RegisterRectBindings();
}
