// The mesh filter's stored reference, its push into the renderer and the
// emitter, and its own mesh instance.
#include "Runtime/Renderers/MeshFilter.h"

#include "Runtime/LegacyParticles/MeshParticleEmitter.h"
#include "Runtime/Objects/ComponentTransfer.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Renderers/MeshRenderer.h"
#include "Runtime/Serialize/Transfer.h"

namespace
{
void HandleComponentAdded(Object* receiver, int, MessageData&)
{
    static_cast<MeshFilter*>(receiver)->AssignMeshToRenderer();
}

MeshRenderer* ExactMeshRenderer(const Moxel::GameObject& gameObject)
{
    return static_cast<MeshRenderer*>(gameObject.QueryComponentExactClassID(MeshRenderer::kClassID));
}

MeshParticleEmitter* Emitter(const Moxel::GameObject& gameObject)
{
    return static_cast<MeshParticleEmitter*>(gameObject.QueryComponentDerivedFrom(MeshParticleEmitter::kClassID));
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

void MeshFilter::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    AssignMeshToRenderer();
}

void MeshFilter::SetSharedMesh(int32_t instanceID)
{
    m_Mesh.SetInstanceID(instanceID);
    Moxel::GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr)
        return;
    if (MeshRenderer* renderer = ExactMeshRenderer(*gameObject))
        renderer->SetSharedMesh(instanceID);
    if (MeshParticleEmitter* emitter = Emitter(*gameObject))
        emitter->SetMesh(instanceID);
}

void MeshFilter::AssignMeshToRenderer()
{
    Moxel::GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr)
        return;
    const int32_t mesh = m_Mesh.GetInstanceID();
    MeshRenderer* renderer = ExactMeshRenderer(*gameObject);
    if (renderer != nullptr && renderer->GetSharedMeshID() != mesh)
        renderer->SetSharedMesh(mesh);
    MeshParticleEmitter* emitter = Emitter(*gameObject);
    if (emitter != nullptr && emitter->GetMesh() != mesh)
        emitter->SetMesh(mesh);
}

Mesh* MeshFilter::GetInstantiatedMesh()
{
    Mesh* shared = DynamicObjectCast<Mesh>(InstanceIDToObject(m_Mesh.GetInstanceID()));
    Mesh* instance = Mesh::InstantiateForOwner(shared, *this);
    if (instance != nullptr && instance->GetInstanceID() != m_Mesh.GetInstanceID())
        SetSharedMesh(instance->GetInstanceID());
    return instance;
}
