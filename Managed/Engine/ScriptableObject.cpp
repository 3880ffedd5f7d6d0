// MoxelEngine.ScriptableObject, by internal call.
#include "Managed/Engine/ScriptableObject.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/InternalCall.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine
{
namespace
{
using ostrac::InternalCall;
using ostrac::Ref;
using ObjectRef = Ref<ostrac::Object>;
}  // namespace

Ref<ScriptableObject> ScriptableObject::CreateInstance(const Ref<ostrac::String>& className)
{
    static InternalCall<ObjectRef(ostrac::String*)> call(
        "MoxelEngine.ScriptableObject::CreateInstance(System.String)");
    return ostrac::CastTo<ScriptableObject>(call(className.Get()));
}

Ref<ScriptableObject> ScriptableObject::CreateInstance(ostrac::Object* type) { return CreateInstanceFromType(type); }

Ref<ScriptableObject> ScriptableObject::CreateInstanceFromType(ostrac::Object* type)
{
    static InternalCall<ObjectRef(ostrac::Object*)> call(
        "MoxelEngine.ScriptableObject::CreateInstanceFromType(System.Type)");
    return ostrac::CastTo<ScriptableObject>(call(type));
}

void ScriptableObject::Internal_CreateScriptableObject(ScriptableObject* self)
{
    static InternalCall<void(ostrac::Object*)> call(
        "MoxelEngine.ScriptableObject::Internal_CreateScriptableObject(MoxelEngine.ScriptableObject)");
    call(self);
}
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::ScriptableObject, MoxelEngine::Object, "ScriptableObject") {}
