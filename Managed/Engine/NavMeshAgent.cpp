// The managed half of NavMeshAgent: internal calls by full name.
#include "Managed/Engine/NavMeshAgent.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/InternalCall.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine
{
void NavMeshAgent::set_updateRotation(bool value)
{
    static ostrac::InternalCall<void(ostrac::Object*, bool)> call(
        "MoxelEngine.NavMeshAgent::set_updateRotation(System.Boolean)");
    call(this, value);
}
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::NavMeshAgent, MoxelEngine::Behaviour, "NavMeshAgent") {}
