// MoxelEngine.Light: its accessors are its property table's.
#include "Managed/Engine/Light.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

MOXEL_ENGINE_CLASS(MoxelEngine::Light, MoxelEngine::Behaviour) {}
