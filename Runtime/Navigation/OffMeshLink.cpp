// The link's connection: made from its two Transforms through the
// navigation manager, rebuilt when dirty or when its ends moved away.
#include "Runtime/Navigation/OffMeshLink.h"

#include <type_traits>

#include "Runtime/Navigation/NavigationManager.h"
#include "Runtime/Objects/BehaviourTransfer.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Objects/Transform.h"

namespace
{
constexpr int kLinkStoredVersion = 3;

// Left squared, so that EndpointsMoved can compare it with a squared radius.
float DistanceSq(const Vector3f& a, const Vector3f& b)
{
    const Vector3f d = a - b;
    return Dot(d, d);
}
}  // namespace

void OffMeshLink::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    Rebuild();
}

// A handle of -1 means unregistered, which keeps a second call from registering the link twice. No
// connection is made here: the dirty flag leaves that to the next UpdatePlaying.
void OffMeshLink::AddToManager()
{
    NavigationManager* manager = GetNavigationManager();
    if (manager != nullptr && m_RegistryHandle == -1)
        manager->RegisterOffMeshLink(*this, m_RegistryHandle);
    m_Dirty = true;
}

// The connection goes first, then the registration. RemoveConnection also leaves the link dirty,
// so a link that comes back is rebuilt.
void OffMeshLink::RemoveFromManager()
{
    RemoveConnection();
    NavigationManager* manager = GetNavigationManager();
    if (manager != nullptr && m_RegistryHandle != -1)
        manager->UnregisterOffMeshLink(m_RegistryHandle);
}

void OffMeshLink::SetStart(Transform* start)
{
    m_Start = PPtr<Transform>(start != nullptr ? start->GetInstanceID() : 0);
}
void OffMeshLink::SetEnd(Transform* end) { m_End = PPtr<Transform>(end != nullptr ? end->GetInstanceID() : 0); }

Transform* OffMeshLink::StartTransform() const
{
    return DynamicObjectCast<Transform>(InstanceIDToObject(m_Start.GetInstanceID()));
}

Transform* OffMeshLink::EndTransform() const
{
    return DynamicObjectCast<Transform>(InstanceIDToObject(m_End.GetInstanceID()));
}

// An inactive or disabled link returns before anything changes, so a dirty one stays dirty until
// it can be rebuilt. Otherwise the old connection is dropped before the new one is made, as
// m_ConnectionRef holds just one.
void OffMeshLink::Rebuild()
{
    const Moxel::GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActive() || !GetEnabled())
        return;
    RemoveConnection();
    CreateConnection();
    // Cleared last, because RemoveConnection has just set it; cleared earlier, the link would
    // rebuild at every UpdatePlaying.
    m_Dirty = false;
}

void OffMeshLink::RemoveConnection()
{
    // A navmesh cleared and loaded again needs the connection made anew,
    // even when the ends stay where they were.
    m_Dirty = true;
    if (m_ConnectionRef == 0)
        return;
    if (NavigationManager* manager = GetNavigationManager())
        manager->RemoveOffMeshConnection(m_ConnectionRef);
    m_ConnectionRef = 0;
}

void OffMeshLink::CreateConnection()
{
    NavigationManager* manager = GetNavigationManager();
    const Transform* start = StartTransform();
    const Transform* end = EndTransform();
    if (manager == nullptr || start == nullptr || end == nullptr || m_AreaIndex == kNotWalkableArea)
        return;
    const Vector3f startPosition = start->GetPosition();
    const Vector3f endPosition = end->GetPosition();
    m_ConnectionRef = manager->AddOffMeshConnection(startPosition, endPosition, GetInstanceID(),
                                                    m_BiDirectional ? 1 : 0, m_AreaIndex);
    // A refused connection still records the ends it was tried with. With automatic updates on,
    // EndpointsMoved then asks for another try only after an end moves, not every frame.
    if (m_ConnectionRef == 0)
    {
        m_CachedStart = startPosition;
        m_CachedEnd = endPosition;
        return;
    }
    manager->SetOffMeshConnectionCostModifier(m_ConnectionRef, m_CostOverride);
    manager->SetOffMeshConnectionActive(m_ConnectionRef, m_Activated);
    // The ends and the radius are read back from the manager, and EndpointsMoved measures against
    // these rather than the positions passed in.
    manager->GetOffMeshConnectionEndpoints(m_ConnectionRef, m_CachedStart, m_CachedEnd, m_CachedRadius);
}

void OffMeshLink::UpdatePlaying()
{
    if (m_Dirty || (m_AutoUpdatePositions && EndpointsMoved()))
        Rebuild();
}

bool OffMeshLink::EndpointsMoved() const
{
    const Transform* start = StartTransform();
    const Transform* end = EndTransform();
    if (start == nullptr || end == nullptr)
        return false;
    // The radius is the tolerance, and reaching it exactly is no move: with 0.5, a shift of 0.5
    // gives 0.25 > 0.25, false, while 0.6 gives 0.36 and a rebuild. Ends not yet cached are
    // infinite, so finite positions count as moved.
    const float radiusSq = m_CachedRadius * m_CachedRadius;
    return DistanceSq(start->GetPosition(), m_CachedStart) > radiusSq ||
           DistanceSq(end->GetPosition(), m_CachedEnd) > radiusSq;
}

template <class TransferFunction> void OffMeshLink::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kLinkStoredVersion);
    // Compiled just for the converting reader. Version 2 data held the area as m_NavMeshLayer, so
    // it is read under that name into the same field.
    if constexpr (std::is_same_v<TransferFunction, ConvertingReadTransfer>)
    {
        if (transfer.IsStoredVersion(2))
            transfer.Transfer(m_AreaIndex, "m_NavMeshLayer");
    }
    TRANSFER(m_AreaIndex);
    TRANSFER(m_Start);
    TRANSFER(m_End);
    TRANSFER(m_CostOverride);
    transfer.Align();
    TRANSFER_WITH_FLAGS(m_BiDirectional, kMetaBoolean);
    TRANSFER_WITH_FLAGS(m_Activated, kMetaBoolean);
    TRANSFER_WITH_FLAGS(m_AutoUpdatePositions, kMetaBoolean);
    transfer.Align();
}

IMPLEMENT_OBJECT_TRANSFERS(OffMeshLink)
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(OffMeshLink);
