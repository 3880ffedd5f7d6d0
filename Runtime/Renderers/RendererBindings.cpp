// Renderer, SkinnedMeshRenderer and MeshFilter bindings: the renderer's
// material slots and sorting values, the skinned renderer's bone references
// and the filter's mesh.
#include "Runtime/Renderers/RendererBindings.h"

#include <vector>

#include "Runtime/InternalCalls/MeshFilterCalls.h"
#include "Runtime/InternalCalls/RendererCalls.h"
#include "Runtime/InternalCalls/SkinnedMeshRendererCalls.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Mono/BindingConventions.h"
#include "Runtime/Mono/PropertyBindings.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Renderers/MeshFilter.h"
#include "Runtime/Renderers/Renderer.h"
#include "Runtime/Renderers/SkinnedMeshRenderer.h"

namespace
{
// Turns the script-side self into the native renderer; the Renderer wrappers below go through it,
// while the skinned renderer and filter wrappers convert to their own types.
Renderer& SelfRenderer(ScriptingObjectPtr self) { return ScriptingObjectToNative<Renderer>(self); }

// The referenced objects of a list of references, null where one does not resolve.
template <class T, class References>
std::vector<Object*> Dereference(const References& references)
{
    // One entry is pushed per reference, resolved or not, so entry i of the result is reference i
    // and scripts can match slots and bones by index.
    std::vector<Object*> objects;
    objects.reserve(references.size());
    for (const PPtr<T>& reference : references)
        objects.push_back(DynamicObjectCast<T>(InstanceIDToObject(reference.GetInstanceID())));
    return objects;
}

// The elements of a script array of engine objects (none for a null array);
// elements that are not objects read as null.
template <class Read>
void ForEachElement(ScriptingArrayPtr array, Read&& read)
{
    // A null array counts as length 0, so the loop never touches it; a caller for which null is an
    // error has to test for it first.
    const int32_t length = array != nullptr ? array->GetLength() : 0;
    for (int32_t i = 0; i < length; ++i)
        read(i, array->GetReference(i));
}

ScriptingObjectRef Renderer_get_material(ScriptingObjectPtr self)
{
    // Asks the renderer for the material instance of slot 0, whereas the sharedMaterial getter
    // below resolves the reference stored in that slot.
    return NativeToScriptingObject(SelfRenderer(self).GetMaterialInstance(0));
}

ScriptingObjectRef Renderer_get_sharedMaterial(ScriptingObjectPtr self)
{
    const Renderer& renderer = SelfRenderer(self);
    // Slot 0 exists only when the count is above zero, so a renderer without slots answers null
    // before the slot is read.
    if (renderer.GetMaterialCount() == 0)
        return nullptr;
    return NativeToScriptingObject(
        DynamicObjectCast<Material>(InstanceIDToObject(renderer.GetMaterial(0).GetInstanceID())));
}

ScriptingArrayRef Renderer_get_sharedMaterials(ScriptingObjectPtr self)
{
    const std::vector<Object*> materials = Dereference<Material>(SelfRenderer(self).GetMaterials());
    return CreateScriptingArrayOfObjects(materials, Material::kClassID);
}

// Each slot takes the material its element stands for; a null element or a
// destroyed material leaves the slot empty.
void Renderer_set_sharedMaterials(ScriptingObjectPtr self, ScriptingArrayPtr value)
{
    Renderer& renderer = SelfRenderer(self);
    // The length is read from the array right after this test, so the raise must not return to
    // this function.
    if (value == nullptr)
        RaiseNullExceptionWithMessage("%s", "material array is null");
    // The slot count is set before the slots are written, so that each index of the array has a
    // slot to go to. Three elements give three slots, and an empty array gives none.
    renderer.SetMaterialCount(value->GetLength());
    ForEachElement(value, [&](int32_t index, ScriptingObjectPtr element) {
        Material* material = ScriptingObjectToOptionalNative<Material>(element);
        renderer.SetMaterialAt(material != nullptr ? material->GetInstanceID() : 0, index);
    });
}

int32_t Renderer_get_sortingOrder(ScriptingObjectPtr self) { return SelfRenderer(self).GetSortingOrder(); }

ScriptingArrayRef SkinnedMeshRenderer_get_bones(ScriptingObjectPtr self)
{
    const std::vector<Object*> bones =
        Dereference<Transform>(ScriptingObjectToNative<SkinnedMeshRenderer>(self).GetBones());
    return CreateScriptingArrayOfObjects(bones, Transform::kClassID);
}

// Unlike the sharedMaterials setter, a null array is accepted here and sets an empty bone list.
// Each element adds exactly one ID, null ones included, so the bone order stays that of the array.
void SkinnedMeshRenderer_set_bones(ScriptingObjectPtr self, ScriptingArrayPtr value)
{
    SkinnedMeshRenderer& renderer = ScriptingObjectToNative<SkinnedMeshRenderer>(self);
    std::vector<int32_t> boneIDs;
    ForEachElement(
        value, [&](int32_t, ScriptingObjectPtr element) { boneIDs.push_back(ScriptingObjectToInstanceID(element)); });
    // The list is handed over in one call after all the elements are read, so the renderer is not
    // changed element by element.
    renderer.SetBones(boneIDs);
}

ScriptingObjectRef MeshFilter_get_mesh(ScriptingObjectPtr self)
{
    // Goes through the filter's instantiated mesh, while the setter below assigns the shared mesh
    // by ID.
    return NativeToScriptingObject(ScriptingObjectToNative<MeshFilter>(self).GetInstantiatedMesh());
}

void MeshFilter_set_mesh(ScriptingObjectPtr self, ScriptingObjectPtr value)
{
    MeshFilter& filter = ScriptingObjectToNative<MeshFilter>(self);
    // A null value is allowed and is stored as instance ID 0, which clears the filter's mesh
    // reference.
    Mesh* mesh = ScriptingObjectToOptionalNative<Mesh>(value);
    filter.SetSharedMesh(mesh != nullptr ? mesh->GetInstanceID() : 0);
}
}  // namespace

// Ties each call name to its wrapper above; a wrapper that is not listed here is not reachable
// from script through this function.
void RegisterRendererBindings()
{
    RegisterBinding(Calls::Renderer::get_material, &Renderer_get_material);
    RegisterBinding(Calls::Renderer::get_sharedMaterial, &Renderer_get_sharedMaterial);
    RegisterBinding(Calls::Renderer::get_sharedMaterials, &Renderer_get_sharedMaterials);
    RegisterBinding(Calls::Renderer::set_sharedMaterials, &Renderer_set_sharedMaterials);
    // The member getter is bound directly, so this property needs no wrapper of its own.
    BindProperty<&Renderer::GetSortingLayerID>(Calls::Renderer::sortingLayerID);
    // The engine keeps the order in 16 bits.
    RegisterBinding(Calls::Renderer::sortingOrder.get, &Renderer_get_sortingOrder);
    RegisterBinding(Calls::SkinnedMeshRenderer::get_bones, &SkinnedMeshRenderer_get_bones);
    RegisterBinding(Calls::SkinnedMeshRenderer::set_bones, &SkinnedMeshRenderer_set_bones);
    RegisterBinding(Calls::MeshFilter::get_mesh, &MeshFilter_get_mesh);
    RegisterBinding(Calls::MeshFilter::set_mesh, &MeshFilter_set_mesh);
}
