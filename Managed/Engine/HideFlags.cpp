// MoxelEngine.HideFlags's registration.
#include "Managed/Engine/HideFlags.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

// Makes the flag enumeration known to the script runtime as a type.
MOXEL_ENGINE_ENUM(MoxelEngine::HideFlags);
