// MoxelEngine.Transform's registration.
#include "Managed/Engine/Transform.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

MOXEL_ENGINE_CLASS(MoxelEngine::Transform, MoxelEngine::Component, "Transform") {}
