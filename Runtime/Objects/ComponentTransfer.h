// The serialized form of Moxel::Component: its game object reference, left
// out when the transfer skips hierarchy references.
#pragma once

#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Serialize/TransferFlags.h"

template <class TransferFunction>
void Moxel::Component::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if ((transfer.GetFlags() & kTransferCloning) == 0)
        transfer.Transfer(m_GameObject, "m_GameObject", kMetaFollowedHierarchyReference);
}
