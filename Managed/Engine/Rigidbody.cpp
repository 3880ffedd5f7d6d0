// Rigidbody's registration.
#include "Managed/Engine/Rigidbody.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

// Registered directly under Component, with no fields because the class declares none.
MOXEL_ENGINE_CLASS(MoxelEngine::Rigidbody, MoxelEngine::Component) {}
