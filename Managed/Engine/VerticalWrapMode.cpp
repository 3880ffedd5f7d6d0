// VerticalWrapMode's registration.
#include "Managed/Engine/VerticalWrapMode.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

// Registers the enum with the script runtime as an engine type.
MOXEL_ENGINE_ENUM(MoxelEngine::VerticalWrapMode);
