// The managed half of SkinnedMeshRenderer.
#include "Managed/Engine/SkinnedMeshRenderer.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/EngineCalls.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/InternalCalls/SkinnedMeshRendererCalls.h"

namespace MoxelEngine
{
// Passes the bone array between scripts and the engine's internal calls, with the renderer itself
// as receiver. Reading gives the untyped array from the engine its Transform element type, and
// writing hands over the array object behind the typed wrapper.
ostrac::Array<ostrac::Ref<Transform>> SkinnedMeshRenderer::bones() const
{
    const ostrac::Ref<ostrac::ArrayBase> bones = Calls::SkinnedMeshRenderer::get_bones(AsReceiver(this));
    return ostrac::Array<ostrac::Ref<Transform>>::FromObject(bones.Get());
}

void SkinnedMeshRenderer::set_bones(const ostrac::Array<ostrac::Ref<Transform>>& value)
{
    Calls::SkinnedMeshRenderer::set_bones(AsReceiver(this), value.GetObject());
}
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::SkinnedMeshRenderer, MoxelEngine::Renderer) {}
