// The managed half of Shader.
#include "Managed/Engine/Shader.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/InternalCalls/ShaderCalls.h"

namespace MoxelEngine
{
// Forwards both lookups to the engine's internal calls: Find casts the object it gets back to
// Shader, PropertyToID returns the engine's number unchanged, and neither caches a result here.
ostrac::Ref<Shader> Shader::Find(const ostrac::Ref<ostrac::String>& name)
{
    return ostrac::CastTo<Shader>(Calls::Shader::Find(name.Get()));
}

int32_t Shader::PropertyToID(const ostrac::Ref<ostrac::String>& name)
{
    return Calls::Shader::PropertyToID(name.Get());
}
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::Shader, MoxelEngine::Object) {}
