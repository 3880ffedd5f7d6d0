// MoxelEngine.Behaviour: its accessors are its property table's.
#include "Managed/Engine/Behaviour.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

MOXEL_ENGINE_CLASS(MoxelEngine::Behaviour, MoxelEngine::Component) {}
