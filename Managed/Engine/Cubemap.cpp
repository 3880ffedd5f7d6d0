// The managed half of Cubemap: its class, so that the engine's cube maps
// reach scripts as what they are.
#include "Managed/Engine/Cubemap.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

MOXEL_ENGINE_CLASS(MoxelEngine::Cubemap, MoxelEngine::Texture2D) {}
