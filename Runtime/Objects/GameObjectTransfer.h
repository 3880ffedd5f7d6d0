// The serialized form of Moxel::GameObject (class version 4): components,
// layer, name, tag and active flag. The component list is left out when the
// transfer skips hierarchy references, and read from the resource image when
// the reader hands it over in place.
#pragma once

#include "Runtime/Memory/TempString.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ReferencesInPlace.h"
#include "Runtime/Serialize/TransferFlags.h"

template <class TransferFunction>
void Moxel::GameObject::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(4);
    const uint32_t flags = transfer.GetFlags();
    if ((flags & kTransferCloning) == 0 &&
        !TransferArrayInPlace(transfer, m_Component, kStoredComponentEntrySize,
                              [flags](const uint8_t* record)
                              {
                                  ComponentPair entry;
                                  entry.classID = ReadStoredInt32(record, flags);
                                  entry.component = static_cast<Component*>(ResolveReferencedObject(
                                      ReadStoredReference(record + 4, flags), flags, Component::kClassID));
                                  return entry;
                              }))
    {
        transfer.Transfer(m_Component, "m_Component", kMetaFollowedHierarchyReference);
    }
    transfer.Transfer(m_Layer, "m_Layer");

    TempString name(m_Name.c_str());
    transfer.Transfer(name, "m_Name");
    if constexpr (TransferFunction::kIsReading)
        m_Name.Assign(name.c_str(), kMemStringId);

    transfer.Transfer(m_Tag, "m_Tag");
    transfer.Transfer(m_IsActive, "m_IsActive");
    // Older data kept no active flag of its own for persistent game objects.
    if (IsPersistent() && transfer.IsVersionOlderThan(4))
        m_IsActive = true;
}
