// Rigidbody2D's registration.
#include "Managed/Engine/Rigidbody2D.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

// Registered directly under Component, separately from Rigidbody; neither derives from the other.
MOXEL_ENGINE_CLASS(MoxelEngine::Rigidbody2D, MoxelEngine::Component) {}
