// MoxelEngine.SendMessageOptions's registration.
#include "Managed/Engine/SendMessageOptions.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

// Makes the enum known to the script runtime; its values are stored as int32_t.
MOXEL_ENGINE_ENUM(MoxelEngine::SendMessageOptions);
