// The occlusion portal's stored form and its state in the renderer scene.
#include "Runtime/Camera/OcclusionPortal.h"

#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Objects/ComponentTransfer.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Serialize/MathSerializeTraits.h"
#include "Runtime/Serialize/Transfer.h"

template <class TransferFunction> void OcclusionPortal::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_Open);
    // Only m_Open stands before this step, so the alignment moves m_Center to the stream's next
    // boundary. Reading and writing share this function, which keeps both on the same layout.
    transfer.Align();
    TRANSFER(m_Center);
    TRANSFER(m_Size);
}

IMPLEMENT_OBJECT_TRANSFERS(OcclusionPortal)
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(OcclusionPortal);

bool OcclusionPortal::IsOpenForCulling() const
{
    const Moxel::GameObject* gameObject = GetGameObjectPtr();
    // A closed flag counts only on an active object: with m_Open false and the object inactive,
    // the result is still true.
    return gameObject == nullptr || !gameObject->IsActive() || m_Open;
}

void OcclusionPortal::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    PushState(IsOpenForCulling());
}

void OcclusionPortal::Deactivate(int operation)
{
    Super::Deactivate(operation);
    // Pushes true directly, as m_Open may still be false. The flag itself stays unchanged, so the
    // next AwakeFromLoad can close the portal again.
    PushState(true);
}

void OcclusionPortal::PushState(bool open) const
{
    if (m_PortalIndex != -1)
        GetRendererScene().SetOcclusionPortalState(m_PortalIndex, open);
}
