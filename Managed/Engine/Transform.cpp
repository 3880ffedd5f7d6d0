// The managed half of Transform: internal calls by full name, and the
// members computed here.
#include "Managed/Engine/Transform.h"

#include "Managed/Engine/Debug.h"
#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/RectTransform.h"
#include "Managed/Engine/ValuePropertyCalls.h"
#include "Platform/ScriptRuntime/Cast.h"
#include "Platform/ScriptRuntime/Class.h"
#include "Platform/ScriptRuntime/Enumerator.h"
#include "Platform/ScriptRuntime/Exception.h"
#include "Platform/ScriptRuntime/InternalCall.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine
{
namespace
{
using ostrac::InternalCall;
using ostrac::Ref;

constexpr char kParentOfRectTransformWarning[] =
    "Parent of RectTransform is being set with parent property. Consider using the SetParent method instead, with "
    "the worldPositionStays argument set to false. This will retain local orientation and scale rather than world "
    "orientation and scale, which can prevent common UI scaling issues.";

// Internal calls take the receiver as a plain script object.
ostrac::Object* Receiver(const Transform* transform) { return const_cast<Transform*>(transform); }

// A conversion of a vector by the transform, the result through a zeroed local.
template <CallName Name>
Vector3 ConvertByCall(const Transform* transform, Vector3 vector)
{
    static InternalCall<void(ostrac::Object*, Vector3*, Vector3*)> call(Name.text);
    Vector3 result{};
    call(Receiver(transform), &vector, &result);
    return result;
}

}  // namespace

Vector3 Transform::position() const
{
    return GetValueByCall<"MoxelEngine.Transform::INTERNAL_get_position(MoxelEngine.Vector3&)", Vector3>(this);
}

void Transform::set_position(Vector3 value)
{
    SetValueByCall<"MoxelEngine.Transform::INTERNAL_set_position(MoxelEngine.Vector3&)">(this, value);
}

Quaternion Transform::rotation() const
{
    return GetValueByCall<"MoxelEngine.Transform::INTERNAL_get_rotation(MoxelEngine.Quaternion&)", Quaternion>(this);
}

void Transform::set_rotation(Quaternion value)
{
    SetValueByCall<"MoxelEngine.Transform::INTERNAL_set_rotation(MoxelEngine.Quaternion&)">(this, value);
}

Vector3 Transform::eulerAngles() const { return rotation().eulerAngles(); }

void Transform::set_eulerAngles(Vector3 value) { set_rotation(Quaternion::Euler(value)); }

Vector3 Transform::lossyScale() const
{
    return GetValueByCall<"MoxelEngine.Transform::INTERNAL_get_lossyScale(MoxelEngine.Vector3&)", Vector3>(this);
}

Matrix4x4 Transform::worldToLocalMatrix() const
{
    return GetValueByCall<"MoxelEngine.Transform::INTERNAL_get_worldToLocalMatrix(MoxelEngine.Matrix4x4&)", Matrix4x4>(this);
}

Matrix4x4 Transform::localToWorldMatrix() const
{
    return GetValueByCall<"MoxelEngine.Transform::INTERNAL_get_localToWorldMatrix(MoxelEngine.Matrix4x4&)", Matrix4x4>(this);
}

Vector3 Transform::forward() const { return rotation() * Vector3::forward(); }

Vector3 Transform::localPosition() const
{
    return GetValueByCall<"MoxelEngine.Transform::INTERNAL_get_localPosition(MoxelEngine.Vector3&)", Vector3>(this);
}

void Transform::set_localPosition(Vector3 value)
{
    SetValueByCall<"MoxelEngine.Transform::INTERNAL_set_localPosition(MoxelEngine.Vector3&)">(this, value);
}

Quaternion Transform::localRotation() const
{
    return GetValueByCall<"MoxelEngine.Transform::INTERNAL_get_localRotation(MoxelEngine.Quaternion&)", Quaternion>(this);
}

void Transform::set_localRotation(Quaternion value)
{
    SetValueByCall<"MoxelEngine.Transform::INTERNAL_set_localRotation(MoxelEngine.Quaternion&)">(this, value);
}

Vector3 Transform::localEulerAngles() const
{
    return GetValueByCall<"MoxelEngine.Transform::INTERNAL_get_localEulerAngles(MoxelEngine.Vector3&)", Vector3>(this);
}

void Transform::set_localEulerAngles(Vector3 value)
{
    SetValueByCall<"MoxelEngine.Transform::INTERNAL_set_localEulerAngles(MoxelEngine.Vector3&)">(this, value);
}

Vector3 Transform::localScale() const
{
    return GetValueByCall<"MoxelEngine.Transform::INTERNAL_get_localScale(MoxelEngine.Vector3&)", Vector3>(this);
}

void Transform::set_localScale(Vector3 value)
{
    SetValueByCall<"MoxelEngine.Transform::INTERNAL_set_localScale(MoxelEngine.Vector3&)">(this, value);
}

void Transform::Translate(Vector3 translation, Space relativeTo)
{
    const Vector3 start = position();
    if (relativeTo != Space::World)
        translation = TransformDirection(translation);
    set_position(start + translation);
}

void Transform::Translate(float x, float y, float z, Space relativeTo) { Translate(Vector3(x, y, z), relativeTo); }

Vector3 Transform::TransformDirection(Vector3 direction) const
{
    return ConvertByCall<"MoxelEngine.Transform::INTERNAL_CALL_TransformDirection(MoxelEngine.Transform,MoxelEngine.Vector3&)">(this, direction);
}

Vector3 Transform::InverseTransformDirection(Vector3 direction) const
{
    return ConvertByCall<"MoxelEngine.Transform::INTERNAL_CALL_InverseTransformDirection(MoxelEngine.Transform,MoxelEngine.Vector3&)">(this, direction);
}

Vector3 Transform::TransformPoint(Vector3 position) const
{
    return ConvertByCall<"MoxelEngine.Transform::INTERNAL_CALL_TransformPoint(MoxelEngine.Transform,MoxelEngine.Vector3&)">(this, position);
}

Vector3 Transform::InverseTransformPoint(Vector3 position) const
{
    return ConvertByCall<"MoxelEngine.Transform::INTERNAL_CALL_InverseTransformPoint(MoxelEngine.Transform,MoxelEngine.Vector3&)">(this, position);
}

Ref<Transform> Transform::parent() const
{
    static InternalCall<Ref<ostrac::Object>(ostrac::Object*)> call("MoxelEngine.Transform::get_parentInternal()");
    return ostrac::CastTo<Transform>(call(Receiver(this)));
}

void Transform::set_parent(Transform* value)
{
    if (GetClass()->IsSubclassOf(ostrac::ClassOf<RectTransform>()))
        Debug::LogWarning(kParentOfRectTransformWarning);
    static InternalCall<void(ostrac::Object*, ostrac::Object*)> call(
        "MoxelEngine.Transform::set_parentInternal(MoxelEngine.Transform)");
    call(this, value);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays)
{
    static InternalCall<void(ostrac::Object*, ostrac::Object*, bool)> call(
        "MoxelEngine.Transform::SetParent(MoxelEngine.Transform,System.Boolean)");
    call(this, parent, worldPositionStays);
}

int32_t Transform::childCount() const
{
    static InternalCall<int32_t(ostrac::Object*)> call("MoxelEngine.Transform::get_childCount()");
    return call(Receiver(this));
}

int32_t Transform::GetChildCount() const
{
    static InternalCall<int32_t(ostrac::Object*)> call("MoxelEngine.Transform::GetChildCount()");
    return call(Receiver(this));
}

Ref<Transform> Transform::GetChild(int32_t index) const
{
    static InternalCall<Ref<ostrac::Object>(ostrac::Object*, int32_t)> call(
        "MoxelEngine.Transform::GetChild(System.Int32)");
    return ostrac::CastTo<Transform>(call(Receiver(this), index));
}

void Transform::SetAsFirstSibling()
{
    static InternalCall<void(ostrac::Object*)> call("MoxelEngine.Transform::SetAsFirstSibling()");
    call(this);
}

Ref<Transform> Transform::Find(ostrac::String* name) const
{
    static InternalCall<Ref<ostrac::Object>(ostrac::Object*, ostrac::String*)> call(
        "MoxelEngine.Transform::Find(System.String)");
    return ostrac::CastTo<Transform>(call(Receiver(this), name));
}

Ref<Transform::Enumerator> Transform::GetEnumerator()
{
    Ref<Enumerator> enumerator = ostrac::New<Enumerator>();
    if (enumerator)
        enumerator->outer = this;
    return enumerator;
}

bool Transform::Enumerator::MoveNext()
{
    if (!outer)
        ostrac::Raise<ostrac::NullReferenceException>();
    const int32_t count = outer->childCount();
    return ++currentIndex < count;
}

Ref<ostrac::Object> Transform::Enumerator::get_Current()
{
    if (!outer)
        ostrac::Raise<ostrac::NullReferenceException>();
    return outer->GetChild(currentIndex);
}
}  // namespace MoxelEngine

OSTRAC_ENUM(MoxelEngine::Space, ::MoxelEngine::kEngineAssemblyFileName, ::MoxelEngine::kEngineNamespace, "Space");
MOXEL_ENGINE_CLASS(MoxelEngine::Transform, MoxelEngine::Component, "Transform")
{
    klass.Method("GetEnumerator", &MoxelEngine::Transform::GetEnumerator);
}
OSTRAC_CLASS(MoxelEngine::Transform::Enumerator, ostrac::Object, ::MoxelEngine::kEngineAssemblyFileName,
             ::MoxelEngine::kEngineNamespace, "Transform/Enumerator")
{
    klass.Implements<ostrac::IEnumerator>();
    OSTRAC_FIELD(outer).Private();
    OSTRAC_FIELD(currentIndex).Private();
    OSTRAC_METHOD(MoveNext);
    klass.Method("get_Current", &MoxelEngine::Transform::Enumerator::get_Current);
    OSTRAC_METHOD(Reset);
}
