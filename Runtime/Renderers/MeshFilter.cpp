// The mesh filter's stored reference, its push into the renderer and the
// mesh watcher, and its own mesh instance.
#include "Runtime/Renderers/MeshFilter.h"

#include "Runtime/Objects/ComponentTransfer.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Renderers/MeshRenderer.h"
#include "Runtime/Serialize/Transfer.h"

namespace
{
// Passes a mesh reference on from the component that stores it to those that use it. SetSharedMesh
// stores and pushes a new reference, while AssignMeshToRenderer pushes the stored one again after
// a load or when a component joins the game object. Both end by telling the one watcher shared by
// the whole process, if it is set.
MeshFilter::MeshWatcher gMeshWatcher = nullptr;

void TellMeshWatcher(Moxel::GameObject& gameObject, int32_t mesh)
{
    if (gMeshWatcher != nullptr)
        gMeshWatcher(gameObject, mesh);
}

// Registered under the filter's own class ID, which is what makes the cast of the receiver valid.
// It serves a renderer that is added after the filter.
void HandleComponentAdded(Object* receiver, int, MessageData&)
{
    static_cast<MeshFilter*>(receiver)->AssignMeshToRenderer();
}

// The query matches the exact class, so the static cast holds and a renderer of a derived class is
// not found.
MeshRenderer* ExactMeshRenderer(const Moxel::GameObject& gameObject)
{
    return static_cast<MeshRenderer*>(gameObject.QueryComponentExactClassID(MeshRenderer::kClassID));
}
}  // namespace

template <class TransferFunction>
void MeshFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Mesh, "m_Mesh", kMetaScriptVisible);
}

IMPLEMENT_OBJECT_TRANSFERS(MeshFilter)
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(MeshFilter);

void MeshFilter::InitializeClass()
{
    Moxel::GameObject::RegisterMessageHandler(kClassID, kOnDidAddComponent, &HandleComponentAdded,
                                              kOnDidAddComponent.parameterType);
}

void MeshFilter::SetMeshWatcher(MeshWatcher watcher) { gMeshWatcher = watcher; }

void MeshFilter::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    AssignMeshToRenderer();
}

void MeshFilter::SetSharedMesh(int32_t instanceID)
{
    // Stored before the game object is looked up, so a filter without one still keeps the mesh for
    // a later AssignMeshToRenderer.
    m_Mesh.SetInstanceID(instanceID);
    Moxel::GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr)
        return;
    if (MeshRenderer* renderer = ExactMeshRenderer(*gameObject))
        renderer->SetSharedMesh(instanceID);
    TellMeshWatcher(*gameObject, instanceID);
}

void MeshFilter::AssignMeshToRenderer()
{
    Moxel::GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr)
        return;
    const int32_t mesh = m_Mesh.GetInstanceID();
    MeshRenderer* renderer = ExactMeshRenderer(*gameObject);
    // Skips a renderer that already has this mesh, so adding an unrelated component does not set
    // it again. The watcher below is told either way.
    if (renderer != nullptr && renderer->GetSharedMeshID() != mesh)
        renderer->SetSharedMesh(mesh);
    TellMeshWatcher(*gameObject, mesh);
}

Mesh* MeshFilter::GetInstantiatedMesh()
{
    Mesh* shared = DynamicObjectCast<Mesh>(InstanceIDToObject(m_Mesh.GetInstanceID()));
    Mesh* instance = Mesh::InstantiateForOwner(shared, *this);
    // A differing ID means a copy was made, and SetSharedMesh makes it the stored reference and
    // pushes it. When the filter already owns its mesh the IDs match and nothing is pushed.
    if (instance != nullptr && instance->GetInstanceID() != m_Mesh.GetInstanceID())
        SetSharedMesh(instance->GetInstanceID());
    return instance;
}
