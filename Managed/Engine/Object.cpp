// MoxelEngine.Object: equality in script code, the rest by internal call.
#include "Managed/Engine/Object.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/ValueTypes.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/InternalCalls/ObjectCalls.h"

namespace MoxelEngine
{
namespace
{
using ostrac::Ref;
using ObjectRef = Ref<ostrac::Object>;
using ArrayRef = Ref<ostrac::ArrayBase>;
using StringRef = Ref<ostrac::String>;

// Gives scripts their handle on engine objects. Identity and null tests are decided here from
// m_InstanceID and m_CachedPtr, without entering the engine; naming, cloning, destruction and
// searches go through internal calls. Both Instantiate overloads check their original before the
// call, and FindObjectOfType is built on FindObjectsOfType.
constexpr char kInstantiateNull[] = "The thing you want to instantiate is null.";
}  // namespace

bool Object::IsNativeObjectAlive(const Object* object)
{
    if (object == nullptr)
        ostrac::Raise<ostrac::NullReferenceException>();
    return object->m_CachedPtr != nullptr;
}

bool Object::CompareBaseObjects(const Object* lhs, const Object* rhs)
{
    if (lhs == nullptr && rhs == nullptr)
        return true;
    // The IDs are compared, not the native addresses, which are null for any two destroyed objects
    // and would make them all equal.
    if (lhs != nullptr && rhs != nullptr)
        return lhs->m_InstanceID == rhs->m_InstanceID;
    // Exactly one side is null here, so the other one is tested.
    return EqualsNull(lhs != nullptr ? lhs : rhs);
}

// Since a foreign object counts as null, a destroyed object equals it, while a live one does not.
bool Object::Equals(ostrac::Object* other) const { return CompareBaseObjects(this, ostrac::As<Object>(other).Get()); }

void Object::CheckNullArgument(const ostrac::Object* argument, const char* message)
{
    // Tests the reference only. A wrapper whose native object is destroyed passes and reaches the
    // internal call.
    if (argument == nullptr)
        ostrac::Raise<ostrac::ArgumentException>(message);
}

StringRef Object::name() const { return Calls::Object::get_name(const_cast<Object*>(this)); }

void Object::set_name(const StringRef& value) { Calls::Object::set_name(this, value.Get()); }

void Object::set_hideFlags(HideFlags value) { Calls::Object::set_hideFlags(this, static_cast<int32_t>(value)); }

StringRef Object::ToString() const { return Calls::Object::ToString(const_cast<Object*>(this)); }

Ref<Object> Object::Instantiate(const Ref<Object>& original)
{
    CheckNullArgument(original.Get(), kInstantiateNull);
    return ostrac::CastTo<Object>(Calls::Object::Internal_CloneSingle(original.Get()));
}

Ref<Object> Object::Instantiate(const Ref<Object>& original, const Vector3& position, const Quaternion& rotation)
{
    CheckNullArgument(original.Get(), kInstantiateNull);
    // Local copies, so the engine gets writable addresses without access to the caller's const
    // arguments.
    Vector3 place = position;
    Quaternion turn = rotation;
    return ostrac::CastTo<Object>(
        Calls::Object::INTERNAL_CALL_Internal_InstantiateSingle(original.Get(), &place, &turn));
}

void Object::Destroy(const Ref<Object>& object, float delay) { Calls::Object::Destroy(object.Get(), delay); }

void Object::DestroyImmediate(const Ref<Object>& object, bool allowDestroyingAssets)
{
    Calls::Object::DestroyImmediate(object.Get(), allowDestroyingAssets);
}

void Object::DontDestroyOnLoad(const Ref<Object>& target) { Calls::Object::DontDestroyOnLoad(target.Get()); }

ArrayRef Object::FindObjectsOfType(ostrac::Object* type) { return Calls::Object::FindObjectsOfType(type); }

ArrayRef Object::FindSceneObjectsOfType(ostrac::Object* type) { return Calls::Object::FindSceneObjectsOfType(type); }

Ref<Object> Object::FindObjectOfType(ostrac::Object* type)
{
    ArrayRef found = FindObjectsOfType(type);
    // A null array and an empty one are different cases: the first raises, the second means
    // nothing was found and gives null.
    if (!found)
        ostrac::Raise<ostrac::NullReferenceException>();
    if (found->GetLength() < 1)
        return nullptr;
    return ostrac::CastTo<Object>(found->GetReference(0));
}
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::Object, ostrac::Object)
{
    // Both fields are inherited by the C++ class, but are registered as private fields of this
    // script class.
    klass.Field("m_InstanceID", &MoxelEngine::Object::m_InstanceID).Private();
    klass.Field("m_CachedPtr", &MoxelEngine::Object::m_CachedPtr).Private();
}
