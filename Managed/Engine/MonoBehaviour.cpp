// MoxelEngine.MonoBehaviour's registration.
#include "Managed/Engine/MonoBehaviour.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

MOXEL_ENGINE_CLASS(MoxelEngine::MonoBehaviour, MoxelEngine::Behaviour, "MonoBehaviour") {}
