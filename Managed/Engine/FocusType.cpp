// FocusType's registration.
#include "Managed/Engine/FocusType.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

// Registers the values 0 to 2 with the script runtime.
MOXEL_ENGINE_ENUM(MoxelEngine::FocusType);
