// MoxelEngine.TextureFormat's registration.
#include "Managed/Engine/TextureFormat.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

// Registers the texture format enumeration with the script runtime.
MOXEL_ENGINE_ENUM(MoxelEngine::TextureFormat);
