// The registration of ConstantForce.
#include "Managed/Engine/ConstantForce.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

MOXEL_ENGINE_CLASS(MoxelEngine::ConstantForce, MoxelEngine::Behaviour) {}
