// The managed half of Renderer.
#include "Managed/Engine/Renderer.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/EngineCalls.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/InternalCalls/RendererCalls.h"

namespace MoxelEngine
{
using ObjectRef = ostrac::Ref<ostrac::Object>;

// Not a plain read although it is const: the first call can give the renderer its own copy of the
// material. Use sharedMaterial() to look at the material without making one.
ostrac::Ref<Material> Renderer::material() const
{
    return ostrac::CastTo<Material>(Calls::Renderer::get_material(AsReceiver(this)));
}

ostrac::Ref<Material> Renderer::sharedMaterial() const
{
    return ostrac::CastTo<Material>(Calls::Renderer::get_sharedMaterial(AsReceiver(this)));
}

// The call hands back an untyped array. The local reference holds it until FromObject has made the
// typed array that is returned.
ostrac::Array<ostrac::Ref<Material>> Renderer::sharedMaterials() const
{
    const ostrac::Ref<ostrac::ArrayBase> materials = Calls::Renderer::get_sharedMaterials(AsReceiver(this));
    return ostrac::Array<ostrac::Ref<Material>>::FromObject(materials.Get());
}

// Passes on the array object under the typed wrapper; the elements are not walked or checked here.
void Renderer::set_sharedMaterials(const ostrac::Array<ostrac::Ref<Material>>& value)
{
    Calls::Renderer::set_sharedMaterials(AsReceiver(this), value.GetObject());
}
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::Renderer, MoxelEngine::Component) {}
