// MoxelEngine.Behaviour's registration.
#include "Managed/Engine/Behaviour.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

MOXEL_ENGINE_CLASS(MoxelEngine::Behaviour, MoxelEngine::Component, "Behaviour") {}
