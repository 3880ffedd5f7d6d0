// The managed half of Renderer.
#include "Managed/Engine/Renderer.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/EngineCalls.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine
{
using ObjectRef = ostrac::Ref<ostrac::Object>;

ostrac::Ref<Material> Renderer::material() const
{
    return ostrac::CastTo<Material>(CallEngine<"MoxelEngine.Renderer::get_material()", ObjectRef>(AsReceiver(this)));
}

ostrac::Ref<Material> Renderer::sharedMaterial() const
{
    return ostrac::CastTo<Material>(
        CallEngine<"MoxelEngine.Renderer::get_sharedMaterial()", ObjectRef>(AsReceiver(this)));
}

ostrac::Array<ostrac::Ref<Material>> Renderer::sharedMaterials() const
{
    const ostrac::Ref<ostrac::ArrayBase> materials =
        CallEngine<"MoxelEngine.Renderer::get_sharedMaterials()", ostrac::Ref<ostrac::ArrayBase>>(AsReceiver(this));
    return ostrac::Array<ostrac::Ref<Material>>::FromObject(materials.Get());
}

void Renderer::set_sharedMaterials(const ostrac::Array<ostrac::Ref<Material>>& value)
{
    CallEngine<"MoxelEngine.Renderer::set_sharedMaterials(MoxelEngine.Material[])", void>(AsReceiver(this),
                                                                                           value.GetObject());
}

int32_t Renderer::sortingLayerID() const
{
    return CallEngine<"MoxelEngine.Renderer::get_sortingLayerID()", int32_t>(AsReceiver(this));
}

int32_t Renderer::sortingOrder() const
{
    return CallEngine<"MoxelEngine.Renderer::get_sortingOrder()", int32_t>(AsReceiver(this));
}
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::Renderer, MoxelEngine::Component, "Renderer") {}
