// MoxelEngine.TouchPhase's registration.
#include "Managed/Engine/TouchPhase.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

// Registers the touch phase enumeration with the script runtime.
MOXEL_ENGINE_ENUM(MoxelEngine::TouchPhase);
