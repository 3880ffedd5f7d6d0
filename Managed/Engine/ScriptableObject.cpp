// MoxelEngine.ScriptableObject, by internal call.
#include "Managed/Engine/ScriptableObject.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/InternalCalls/ScriptableObjectCalls.h"

namespace MoxelEngine
{
namespace
{
using ostrac::Ref;
using ObjectRef = Ref<ostrac::Object>;
}  // namespace

// The engine finds the class by its name; the cast keeps a null result null for the caller to
// test.
Ref<ScriptableObject> ScriptableObject::CreateInstance(const Ref<ostrac::String>& className)
{
    return ostrac::CastTo<ScriptableObject>(Calls::ScriptableObject::CreateInstance(className.Get()));
}

// CreateInstance<T>() also comes through here with T's type object, then casts the result to T.
Ref<ScriptableObject> ScriptableObject::CreateInstance(ostrac::Object* type) { return CreateInstanceFromType(type); }

Ref<ScriptableObject> ScriptableObject::CreateInstanceFromType(ostrac::Object* type)
{
    return ostrac::CastTo<ScriptableObject>(Calls::ScriptableObject::CreateInstanceFromType(type));
}

// New<T>() calls this once the object is constructed, since the engine needs an existing object to
// bind the native half to. The CreateInstance forms do not call it here.
void ScriptableObject::Internal_CreateScriptableObject(ScriptableObject* self)
{
    Calls::ScriptableObject::Internal_CreateScriptableObject(self);
}
}  // namespace MoxelEngine

// No fields are listed; script classes deriving from this one bring their own.
MOXEL_ENGINE_CLASS(MoxelEngine::ScriptableObject, MoxelEngine::Object) {}
