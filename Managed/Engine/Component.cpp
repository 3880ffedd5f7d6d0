// MoxelEngine.Component's registration.
#include "Managed/Engine/Component.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

MOXEL_ENGINE_CLASS(MoxelEngine::Component, MoxelEngine::Object, "Component") {}
