// HorizontalWrapMode's registration.
#include "Managed/Engine/HorizontalWrapMode.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

// Makes the two wrap modes known to the script runtime as an enumeration.
MOXEL_ENGINE_ENUM(MoxelEngine::HorizontalWrapMode);
