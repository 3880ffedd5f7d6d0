// The managed half of NavMeshAgent: internal calls by full name.
#include "Managed/Engine/NavMeshAgent.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/InternalCalls/NavMeshAgentCalls.h"

namespace MoxelEngine
{
void NavMeshAgent::set_updateRotation(bool value) { Calls::NavMeshAgent::set_updateRotation(this, value); }
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::NavMeshAgent, MoxelEngine::Behaviour) {}
