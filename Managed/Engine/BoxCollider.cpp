// The managed half of BoxCollider: its accessors are its property table's.
#include "Managed/Engine/BoxCollider.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

MOXEL_ENGINE_CLASS(MoxelEngine::BoxCollider, MoxelEngine::Collider) {}
