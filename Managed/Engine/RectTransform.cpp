// MoxelEngine.RectTransform's registration.
#include "Managed/Engine/RectTransform.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine
{
void RectTransform::SendReapplyDrivenProperties(RectTransform*) {}
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::RectTransform, MoxelEngine::Transform, "RectTransform")
{
    OSTRAC_METHOD(SendReapplyDrivenProperties);
}
