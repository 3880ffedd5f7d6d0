// MoxelEngine.GUIElement's registration.
#include "Managed/Engine/GUIElement.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

MOXEL_ENGINE_CLASS(MoxelEngine::GUIElement, MoxelEngine::Behaviour) {}
