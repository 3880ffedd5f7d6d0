// MoxelEngine.RuntimeAnimatorController's registration.
#include "Managed/Engine/RuntimeAnimatorController.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

// Derives from Object and not Component, since it is an asset and not part of a game object.
MOXEL_ENGINE_CLASS(MoxelEngine::RuntimeAnimatorController, MoxelEngine::Object) {}
