// The managed class of MeshRenderer.
#include "Managed/Engine/MeshRenderer.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

MOXEL_ENGINE_CLASS(MoxelEngine::MeshRenderer, MoxelEngine::Renderer) {}
