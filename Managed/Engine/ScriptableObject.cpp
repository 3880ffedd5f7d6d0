// MoxelEngine.ScriptableObject's registration.
#include "Managed/Engine/ScriptableObject.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

MOXEL_ENGINE_CLASS(MoxelEngine::ScriptableObject, MoxelEngine::Object, "ScriptableObject") {}
