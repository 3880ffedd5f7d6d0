// SphereCollider's registration.
#include "Managed/Engine/SphereCollider.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

// Registers the class with Collider as its base, adding no members.
MOXEL_ENGINE_CLASS(MoxelEngine::SphereCollider, MoxelEngine::Collider) {}
