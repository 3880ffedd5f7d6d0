// DrivenRectTransformTracker and the DrivenTransformProperties flags as
// script types.
#include "Managed/Engine/DrivenRectTransformTracker.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine
{
void DrivenRectTransformTracker::Add(Object*, RectTransform*, DrivenTransformProperties) {}

void DrivenRectTransformTracker::Clear() {}
}  // namespace MoxelEngine

MOXEL_ENGINE_ENUM(MoxelEngine::DrivenTransformProperties);

MOXEL_ENGINE_STRUCT(MoxelEngine::DrivenRectTransformTracker) {}
