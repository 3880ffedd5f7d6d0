// The managed half of Shader.
#include "Managed/Engine/Shader.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/InternalCall.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine
{
ostrac::Ref<Shader> Shader::Find(ostrac::String* name)
{
    static ostrac::InternalCall<ostrac::Ref<ostrac::Object>(ostrac::String*)> call(
        "MoxelEngine.Shader::Find(System.String)");
    return ostrac::CastTo<Shader>(call(name));
}

int32_t Shader::PropertyToID(ostrac::String* name)
{
    static ostrac::InternalCall<int32_t(ostrac::String*)> call("MoxelEngine.Shader::PropertyToID(System.String)");
    return call(name);
}
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::Shader, MoxelEngine::Object, "Shader") {}
