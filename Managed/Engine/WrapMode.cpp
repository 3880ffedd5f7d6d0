// MoxelEngine.WrapMode's registration.
#include "Managed/Engine/WrapMode.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

// Once and Clamp share 1, so a switch cannot label both.
MOXEL_ENGINE_ENUM(MoxelEngine::WrapMode);
