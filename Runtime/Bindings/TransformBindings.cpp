// The Transform and RectTransform bindings over the native transform.
#include "Runtime/Bindings/BindingGroups.h"

#include "Runtime/Bindings/BindingConventions.h"
#include "Runtime/InternalCalls/TransformCalls.h"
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

constexpr char kChildOutOfBounds[] = "Transform child out of bounds";

// Returns a reference, so the bindings have no null to test for. Where a missing object is a valid
// argument, as for a new parent, ScriptingObjectToOptionalNative is used instead.
Transform& Self(ScriptingObjectPtr self) { return ScriptingObjectToNative<Transform>(self); }
RectTransform& SelfRect(ScriptingObjectPtr self) { return ScriptingObjectToNative<RectTransform>(self); }

// --- Values ---------------------------------------------------------------------

// A value read from the transform into the caller's variable; Get returns
// it by value (world values) or by reference (stored local values).
template <class Script, auto Get>
void GetValue(ScriptingObjectPtr self, Script* value)
{
    // Get is an auto parameter, so the one template fits getters that return by value and by
    // reference. A returned temporary lives until the write has finished.
    WriteScriptingValue(value, (Self(self).*Get)());
}

// A value from the caller's variable given to the transform's setter, so
// that its change notifications run.
template <class Script, class Engine, void (Transform::*Set)(const Engine&)>
void SetValue(ScriptingObjectPtr self, Script* value)
{
    // The transform is resolved in a statement of its own, so this happens before the caller's
    // value is read. Set has a fixed signature, so a setter that takes its argument by value or
    // returns something does not fit this template.
    Transform& transform = Self(self);
    (transform.*Set)(ReadScriptingValue<Engine>(value));
}

void RegisterValueBindings()
{
    RegisterBinding(Calls::Transform::INTERNAL_get_position, &GetValue<Vector3, &Transform::GetPosition>);
    // A setter names two types: the struct scripts pass and the engine type it is read as. A
    // getter needs only the first, because the engine type follows from the member function.
    RegisterBinding(Calls::Transform::INTERNAL_set_position, &SetValue<Vector3, Vector3f, &Transform::SetPosition>);
    RegisterBinding(Calls::Transform::INTERNAL_get_localPosition, &GetValue<Vector3, &Transform::GetLocalPosition>);
    RegisterBinding(Calls::Transform::INTERNAL_set_localPosition, &SetValue<Vector3, Vector3f, &Transform::SetLocalPosition>);
    RegisterBinding(Calls::Transform::INTERNAL_get_localEulerAngles, &GetValue<Vector3, &Transform::GetLocalEulerAngles>);
    RegisterBinding(Calls::Transform::INTERNAL_set_localEulerAngles, &SetValue<Vector3, Vector3f, &Transform::SetLocalEulerAngles>);
    RegisterBinding(Calls::Transform::INTERNAL_get_rotation, &GetValue<Quaternion, &Transform::GetRotation>);
    RegisterBinding(Calls::Transform::INTERNAL_set_rotation, &SetValue<Quaternion, Quaternionf, &Transform::SetRotation>);
    RegisterBinding(Calls::Transform::INTERNAL_get_localRotation, &GetValue<Quaternion, &Transform::GetLocalRotation>);
    // Stored normalised; a rotation too short to normalise becomes the identity.
    RegisterBinding(Calls::Transform::INTERNAL_set_localRotation, &SetValue<Quaternion, Quaternionf, &Transform::SetLocalRotationSafe>);
    RegisterBinding(Calls::Transform::INTERNAL_get_localScale, &GetValue<Vector3, &Transform::GetLocalScale>);
    RegisterBinding(Calls::Transform::INTERNAL_set_localScale, &SetValue<Vector3, Vector3f, &Transform::SetLocalScale>);
    // The world scale and the two matrices below are registered for reading only; they have no
    // matching set call in this group.
    RegisterBinding(Calls::Transform::INTERNAL_get_lossyScale, &GetValue<Vector3, &Transform::GetWorldScaleLossy>);
    RegisterBinding(Calls::Transform::INTERNAL_get_worldToLocalMatrix, &GetValue<Matrix4x4, &Transform::GetWorldToLocalMatrix>);
    RegisterBinding(Calls::Transform::INTERNAL_get_localToWorldMatrix, &GetValue<Matrix4x4, &Transform::GetLocalToWorldMatrix>);
}

// --- Conversions (the result through the address of the caller's zeroed local) ----

template <Vector3f (Transform::*Convert)(const Vector3f&) const>
void ConvertVector(ScriptingObjectPtr self, Vector3* vector, Vector3* result)
{
    const Transform& transform = Self(self);
    // The input is read in full and converted into a local before the result is written, so both
    // pointers may refer to the same variable.
    const Vector3f converted = (transform.*Convert)(ReadScriptingValue<Vector3f>(vector));
    WriteScriptingValue(result, converted);
}

void RegisterConversionBindings()
{
    // The four conversions share one signature, so pairing a call with the wrong direction would
    // still compile. Points and directions, and each inverse, have to be matched by name.
    RegisterBinding(Calls::Transform::INTERNAL_CALL_TransformDirection, &ConvertVector<&Transform::TransformDirection>);
    RegisterBinding(Calls::Transform::INTERNAL_CALL_InverseTransformDirection, &ConvertVector<&Transform::InverseTransformDirection>);
    RegisterBinding(Calls::Transform::INTERNAL_CALL_TransformPoint, &ConvertVector<&Transform::TransformPoint>);
    RegisterBinding(Calls::Transform::INTERNAL_CALL_InverseTransformPoint, &ConvertVector<&Transform::InverseTransformPoint>);
}

// --- Hierarchy -----------------------------------------------------------------------

int32_t ChildCount(ScriptingObjectPtr self) { return Self(self).GetChildrenCount(); }

void RegisterHierarchyBindings()
{
    // The unary plus turns a lambda into a plain function pointer. That works only without
    // captures, so these bodies can use nothing but their arguments and globals.
    RegisterBinding(Calls::Transform::get_parentInternal, +[](ScriptingObjectPtr self) {
        return NativeToScriptingObject(Self(self).GetParent());
    });
    // A null or destroyed parent makes the transform a root.
    RegisterBinding(Calls::Transform::set_parentInternal, +[](ScriptingObjectPtr self, ScriptingObjectPtr value) {
        Transform& transform = Self(self);
        // The fixed true stands where SetParent below passes worldPositionStays, so assigning the
        // parent property equals calling SetParent with that argument true.
        SetParent(transform, ScriptingObjectToOptionalNative<Transform>(value), true);
    });
    RegisterBinding(Calls::Transform::SetParent, +[](ScriptingObjectPtr self, ScriptingObjectPtr parent, bool worldPositionStays) {
                        Transform& transform = Self(self);
                        SetParent(transform, ScriptingObjectToOptionalNative<Transform>(parent), worldPositionStays);
                    });
    // Two script calls lead to the same function, so they cannot give different counts.
    RegisterBinding(Calls::Transform::get_childCount, &ChildCount);
    RegisterBinding(Calls::Transform::GetChildCount, &ChildCount);
    RegisterBinding(Calls::Transform::GetChild, +[](ScriptingObjectPtr self, int32_t index) {
        Transform& transform = Self(self);
        // The index is signed and comes from the script, so both ends are tested before GetChild
        // runs. With three children 0 to 2 pass, while -1 and 3 raise the exception.
        if (index < 0 || index >= transform.GetChildrenCount())
            RaiseEngineException("%s", kChildOutOfBounds);
        return NativeToScriptingObject(transform.GetChild(index));
    });
    RegisterBinding(Calls::Transform::SetAsFirstSibling, +[](ScriptingObjectPtr self) {
        Transform& transform = Self(self);
        // Index 0 is the front of the sibling order.
        SetSiblingIndex(transform, 0, true);
    });
    RegisterBinding(Calls::Transform::Find, +[](ScriptingObjectPtr self, ScriptingStringPtr name) {
        Transform& transform = Self(self);
        // Kept in a named string so that the UTF-8 text behind c_str() stays alive for the whole
        // search.
        const std::string path = ICallString{name}.ToUTF8();
        return NativeToScriptingObject(FindRelativeTransformWithPath(transform, path.c_str(), false));
    });
}

// --- Rectangle -------------------------------------------------------------------------

template <const Vector2f& (RectTransform::*Get)() const>
void GetRectValue(ScriptingObjectPtr self, Vector2* value)
{
    // Accepts only getters that return a reference to a stored Vector2f. GetRect is written as a
    // Rect, so it has a lambda of its own in RegisterRectBindings.
    WriteScriptingValue(value, (SelfRect(self).*Get)());
}

// Mirror of GetRectValue: the script's Vector2 is read as the engine's Vector2f and handed to the
// setter, rather than written into the rectangle's fields directly.
template <void (RectTransform::*Set)(const Vector2f&)> void SetRectValue(ScriptingObjectPtr self, Vector2* value)
{
    (SelfRect(self).*Set)(ReadScriptingValue<Vector2f>(value));
}

// Registers one property's getter and setter together. The template arguments have different types
// and cannot be swapped, but get and set have the same type, so passing them in the wrong order
// would compile and bind reading to the write call.
template <const Vector2f& (RectTransform::*Get)() const, void (RectTransform::*Set)(const Vector2f&)>
void RegisterRectValue(const Calls::RectTransform::Vector2Value& get, const Calls::RectTransform::Vector2Value& set)
{
    RegisterBinding(get, &GetRectValue<Get>);
    RegisterBinding(set, &SetRectValue<Set>);
}

void RegisterRectBindings()
{
    RegisterBinding(
        Calls::RectTransform::INTERNAL_get_rect,
        +[](ScriptingObjectPtr self, Rect* value) { WriteScriptingValue(value, SelfRect(self).GetRect()); });
    // Each registration repeats the property name four times, in two member functions and two
    // calls. All the Vector2 properties share the same types, so the compiler will not notice a
    // mix of, say, anchorMin and anchorMax.
    RegisterRectValue<&RectTransform::GetAnchorMin, &RectTransform::SetAnchorMin>(
        Calls::RectTransform::INTERNAL_get_anchorMin, Calls::RectTransform::INTERNAL_set_anchorMin);
    RegisterRectValue<&RectTransform::GetAnchorMax, &RectTransform::SetAnchorMax>(
        Calls::RectTransform::INTERNAL_get_anchorMax, Calls::RectTransform::INTERNAL_set_anchorMax);
    RegisterRectValue<&RectTransform::GetAnchoredPosition, &RectTransform::SetAnchoredPosition>(
        Calls::RectTransform::INTERNAL_get_anchoredPosition, Calls::RectTransform::INTERNAL_set_anchoredPosition);
    RegisterRectValue<&RectTransform::GetSizeDelta, &RectTransform::SetSizeDelta>(
        Calls::RectTransform::INTERNAL_get_sizeDelta, Calls::RectTransform::INTERNAL_set_sizeDelta);
    RegisterRectValue<&RectTransform::GetPivot, &RectTransform::SetPivot>(Calls::RectTransform::INTERNAL_get_pivot,
                                                                          Calls::RectTransform::INTERNAL_set_pivot);
}
}  // namespace

void RegisterTransformBindings()
{
    // The helpers are split by the shape of their bindings: plain values, vector conversions,
    // hierarchy work and the rectangle. A new call belongs in the group whose template fits it,
    // and a new group has to be called from here to take effect.
    RegisterValueBindings();
    RegisterConversionBindings();
    RegisterHierarchyBindings();
    RegisterRectBindings();
}
