// The managed half of CanvasGroup, by internal call.
#include "Managed/Engine/CanvasGroup.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/EngineCalls.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/InternalCalls/CanvasCalls.h"

namespace MoxelEngine
{
bool CanvasGroup::IsRaycastLocationValid(Vector2, Camera*) const { return blocksRaycasts(); }
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::CanvasGroup, MoxelEngine::Behaviour) {}
