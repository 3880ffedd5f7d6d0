// The managed half of Transform: its internal calls, and the members
// computed here.
#include "Managed/Engine/Transform.h"

#include "Managed/Engine/Debug.h"
#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/RectTransform.h"
#include "Managed/Engine/ValuePropertyCalls.h"
#include "Platform/ScriptRuntime/Cast.h"
#include "Platform/ScriptRuntime/Class.h"
#include "Platform/ScriptRuntime/Enumerator.h"
#include "Platform/ScriptRuntime/Exception.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/InternalCalls/TransformCalls.h"

namespace MoxelEngine
{
namespace
{
using ostrac::Ref;

// Moves and turns a transform, converts vectors and walks the hierarchy through the engine's
// internal calls. The computed members build on the property accessors: Euler angles and the
// forward axis come from the rotation, and Translate combines the position with
// TransformDirection. Objects returned by the hierarchy calls are cast to Transform here.
// GetEnumerator hands out an enumerator that refers back to its transform and reads the children
// through childCount and GetChild.
constexpr char kParentOfRectTransformWarning[] =
    "Parent of RectTransform is being set with parent property. Consider using the SetParent method instead, with "
    "the worldPositionStays argument set to false. This will retain local orientation and scale rather than world "
    "orientation and scale, which can prevent common UI scaling issues.";

// Internal calls take the receiver as a plain script object.
ostrac::Object* Receiver(const Transform* transform) { return const_cast<Transform*>(transform); }

// A conversion of a vector by the transform, the result through a zeroed local.
Vector3 ConvertByCall(const Calls::Transform::VectorConversion& call, const Transform* transform, Vector3 vector)
{
    Vector3 result{};
    // The vector is this function's own copy, so passing its address does not expose the caller's
    // value.
    call(Receiver(transform), &vector, &result);
    return result;
}

}  // namespace

Vector3 Transform::eulerAngles() const { return rotation().eulerAngles(); }

// The angles themselves are not stored. Reading them back works them out from the rotation, which
// can give another triple for the same orientation, such as 10 degrees where 370 was set.
void Transform::set_eulerAngles(Vector3 value) { set_rotation(Quaternion::Euler(value)); }

Vector3 Transform::forward() const { return rotation() * Vector3::forward(); }

void Transform::Translate(Vector3 translation, Space relativeTo)
{
    const Vector3 start = position();
    // Any value other than World counts as local. For a transform turned 90 degrees about y, a
    // local (0, 0, 1) becomes (1, 0, 0) in the world before it is added to the world position.
    if (relativeTo != Space::World)
        translation = TransformDirection(translation);
    set_position(start + translation);
}

void Transform::Translate(float x, float y, float z, Space relativeTo) { Translate(Vector3(x, y, z), relativeTo); }

Vector3 Transform::TransformDirection(Vector3 direction) const
{
    return ConvertByCall(Calls::Transform::INTERNAL_CALL_TransformDirection, this, direction);
}

Vector3 Transform::InverseTransformDirection(Vector3 direction) const
{
    return ConvertByCall(Calls::Transform::INTERNAL_CALL_InverseTransformDirection, this, direction);
}

Vector3 Transform::TransformPoint(Vector3 position) const
{
    return ConvertByCall(Calls::Transform::INTERNAL_CALL_TransformPoint, this, position);
}

Vector3 Transform::InverseTransformPoint(Vector3 position) const
{
    return ConvertByCall(Calls::Transform::INTERNAL_CALL_InverseTransformPoint, this, position);
}

Ref<Transform> Transform::parent() const
{
    return ostrac::CastTo<Transform>(Calls::Transform::get_parentInternal(Receiver(this)));
}

void Transform::set_parent(Transform* value)
{
    // The runtime class decides, so a RectTransform held as a plain Transform still warns. The
    // warning does not stop the change: the parent is set either way.
    if (GetClass()->IsSubclassOf(ostrac::ClassOf<RectTransform>()))
        Debug::LogWarning(kParentOfRectTransformWarning);
    Calls::Transform::set_parentInternal(this, value);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays)
{
    Calls::Transform::SetParent(this, parent, worldPositionStays);
}

int32_t Transform::childCount() const
{
    return Calls::Transform::get_childCount(Receiver(this));
}

int32_t Transform::GetChildCount() const
{
    return Calls::Transform::GetChildCount(Receiver(this));
}

Ref<Transform> Transform::GetChild(int32_t index) const
{
    // No range check is made here; the internal call raises for a bad index.
    return ostrac::CastTo<Transform>(Calls::Transform::GetChild(Receiver(this), index));
}

void Transform::SetAsFirstSibling()
{
    Calls::Transform::SetAsFirstSibling(this);
}

Ref<Transform> Transform::Find(const ostrac::Ref<ostrac::String>& name) const
{
    return ostrac::CastTo<Transform>(Calls::Transform::Find(Receiver(this), name.Get()));
}

Ref<Transform::Enumerator> Transform::GetEnumerator()
{
    Ref<Enumerator> enumerator = ostrac::New<Enumerator>();
    // The index already starts at -1 through its initialiser, so only the transform is left to
    // set.
    if (enumerator)
        enumerator->outer = this;
    return enumerator;
}

bool Transform::Enumerator::MoveNext()
{
    // An enumerator not made by GetEnumerator has no transform until its outer field is set.
    if (!outer)
        ostrac::Raise<ostrac::NullReferenceException>();
    const int32_t count = outer->childCount();
    // The index moves before the test. With two children, successive calls test 0 < 2, 1 < 2 and 2
    // < 2, so the third returns false. The index advances even then.
    return ++currentIndex < count;
}

Ref<ostrac::Object> Transform::Enumerator::get_Current()
{
    if (!outer)
        ostrac::Raise<ostrac::NullReferenceException>();
    // Before the first MoveNext the index is -1, and after the last one it is at least the child
    // count; both reach GetChild, which raises.
    return outer->GetChild(currentIndex);
}
}  // namespace MoxelEngine

MOXEL_ENGINE_ENUM(MoxelEngine::Space);
MOXEL_ENGINE_CLASS(MoxelEngine::Transform, MoxelEngine::Component)
{
    klass.Method("GetEnumerator", &MoxelEngine::Transform::GetEnumerator);
}
// The third argument gives the nested class its script name, with a slash between the outer and
// inner class.
MOXEL_ENGINE_CLASS(MoxelEngine::Transform::Enumerator, ostrac::Object, "Transform/Enumerator")
{
    klass.Implements<ostrac::IEnumerator>();
    OSTRAC_FIELDS(outer, currentIndex).Private();
    OSTRAC_METHOD(MoveNext);
    klass.Method("get_Current", &MoxelEngine::Transform::Enumerator::get_Current);
    OSTRAC_METHOD(Reset);
}
