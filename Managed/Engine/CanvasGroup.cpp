// The managed half of CanvasGroup, by internal call.
#include "Managed/Engine/CanvasGroup.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/EngineCalls.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine
{
bool CanvasGroup::interactable() const
{
    return CallEngine<"MoxelEngine.CanvasGroup::get_interactable()", bool>(AsReceiver(this));
}

bool CanvasGroup::blocksRaycasts() const
{
    return CallEngine<"MoxelEngine.CanvasGroup::get_blocksRaycasts()", bool>(AsReceiver(this));
}

bool CanvasGroup::ignoreParentGroups() const
{
    return CallEngine<"MoxelEngine.CanvasGroup::get_ignoreParentGroups()", bool>(AsReceiver(this));
}

bool CanvasGroup::IsRaycastLocationValid(Vector2, Camera*) const { return blocksRaycasts(); }
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::CanvasGroup, MoxelEngine::Behaviour, "CanvasGroup") {}
