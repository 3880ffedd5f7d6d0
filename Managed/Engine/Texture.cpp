// Registrations of the texture classes.
#include "Managed/Engine/Texture.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

MOXEL_ENGINE_CLASS(MoxelEngine::Texture, MoxelEngine::Object, "Texture") {}
MOXEL_ENGINE_CLASS(MoxelEngine::Texture2D, MoxelEngine::Texture, "Texture2D") {}
