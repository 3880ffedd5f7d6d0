// MoxelEngine.Object: equality in script code, the rest by internal call.
#include "Managed/Engine/Object.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/ValueTypes.h"
#include "Platform/ScriptRuntime/InternalCall.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine
{
namespace
{
using ostrac::InternalCall;
using ostrac::Ref;
using ObjectRef = Ref<ostrac::Object>;
using ArrayRef = Ref<ostrac::ArrayBase>;
using StringRef = Ref<ostrac::String>;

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
    if (lhs != nullptr && rhs != nullptr)
        return lhs->m_InstanceID == rhs->m_InstanceID;
    return EqualsNull(lhs != nullptr ? lhs : rhs);
}

bool Object::Equals(ostrac::Object* other) const { return CompareBaseObjects(this, ostrac::As<Object>(other).Get()); }

void Object::CheckNullArgument(const ostrac::Object* argument, const char* message)
{
    if (argument == nullptr)
        ostrac::Raise<ostrac::ArgumentException>(message);
}

StringRef Object::name() const
{
    static InternalCall<StringRef(ostrac::Object*)> call("MoxelEngine.Object::get_name()");
    return call(const_cast<Object*>(this));
}

void Object::set_name(const StringRef& value)
{
    static InternalCall<void(ostrac::Object*, ostrac::String*)> call("MoxelEngine.Object::set_name(System.String)");
    call(this, value.Get());
}

void Object::set_hideFlags(HideFlags value)
{
    static InternalCall<void(ostrac::Object*, int32_t)> call(
        "MoxelEngine.Object::set_hideFlags(MoxelEngine.HideFlags)");
    call(this, static_cast<int32_t>(value));
}

StringRef Object::ToString() const
{
    static InternalCall<StringRef(ostrac::Object*)> call("MoxelEngine.Object::ToString(MoxelEngine.Object)");
    return call(const_cast<Object*>(this));
}

Ref<Object> Object::Instantiate(const Ref<Object>& original)
{
    CheckNullArgument(original.Get(), kInstantiateNull);
    static InternalCall<ObjectRef(ostrac::Object*)> call(
        "MoxelEngine.Object::Internal_CloneSingle(MoxelEngine.Object)");
    return ostrac::CastTo<Object>(call(original.Get()));
}

Ref<Object> Object::Instantiate(const Ref<Object>& original, const Vector3& position, const Quaternion& rotation)
{
    CheckNullArgument(original.Get(), kInstantiateNull);
    static InternalCall<ObjectRef(ostrac::Object*, Vector3*, Quaternion*)> call(
        "MoxelEngine.Object::INTERNAL_CALL_Internal_InstantiateSingle(MoxelEngine.Object,MoxelEngine.Vector3&,"
        "MoxelEngine.Quaternion&)");
    Vector3 place = position;
    Quaternion turn = rotation;
    return ostrac::CastTo<Object>(call(original.Get(), &place, &turn));
}

void Object::Destroy(const Ref<Object>& object, float delay)
{
    static InternalCall<void(ostrac::Object*, float)> call(
        "MoxelEngine.Object::Destroy(MoxelEngine.Object,System.Single)");
    call(object.Get(), delay);
}

void Object::DestroyImmediate(const Ref<Object>& object, bool allowDestroyingAssets)
{
    static InternalCall<void(ostrac::Object*, bool)> call(
        "MoxelEngine.Object::DestroyImmediate(MoxelEngine.Object,System.Boolean)");
    call(object.Get(), allowDestroyingAssets);
}

void Object::DontDestroyOnLoad(const Ref<Object>& target)
{
    static InternalCall<void(ostrac::Object*)> call("MoxelEngine.Object::DontDestroyOnLoad(MoxelEngine.Object)");
    call(target.Get());
}

ArrayRef Object::FindObjectsOfType(ostrac::Object* type)
{
    static InternalCall<ArrayRef(ostrac::Object*)> call("MoxelEngine.Object::FindObjectsOfType(System.Type)");
    return call(type);
}

ArrayRef Object::FindSceneObjectsOfType(ostrac::Object* type)
{
    static InternalCall<ArrayRef(ostrac::Object*)> call("MoxelEngine.Object::FindSceneObjectsOfType(System.Type)");
    return call(type);
}

Ref<Object> Object::FindObjectOfType(ostrac::Object* type)
{
    ArrayRef found = FindObjectsOfType(type);
    if (!found)
        ostrac::Raise<ostrac::NullReferenceException>();
    if (found->GetLength() < 1)
        return nullptr;
    return ostrac::CastTo<Object>(found->GetReference(0));
}
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::Object, ostrac::Object, "Object")
{
    klass.Field("m_InstanceID", &MoxelEngine::Object::m_InstanceID).Private();
    klass.Field("m_CachedPtr", &MoxelEngine::Object::m_CachedPtr).Private();
}
