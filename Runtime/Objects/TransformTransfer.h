// The serialized form of Transform: rotation, position and scale, then the
// children and parent references (left out when the transfer skips hierarchy
// references; the children read from the resource image when the reader hands
// them over in place).
#pragma once

#include "Runtime/Objects/ComponentTransfer.h"
#include "Runtime/Objects/ReferencesInPlace.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/MathSerializeTraits.h"
#include "Runtime/Serialize/TransferFlags.h"

template <class TransferFunction>
void Transform::Transfer(TransferFunction& transfer)
{
    // Reading or remapping may replace the children with unmarked ones, and
    // the tree with one the arrays do not hold.
    ForgetSubtreeAlreadyInvalid();
    MarkHierarchyUnordered();
    Super::Transfer(transfer);
    transfer.Transfer(LocalRotation(), "m_LocalRotation", kMetaScriptVisible);
    transfer.Transfer(LocalPosition(), "m_LocalPosition", kMetaScriptVisible);
    transfer.Transfer(LocalScale(), "m_LocalScale", kMetaScriptVisible);
    if constexpr (TransferFunction::kIsReading)
        RecalculateTransformType();

    const uint32_t flags = transfer.GetFlags();
    if ((flags & kTransferCloning) != 0)
        return;
    const bool readInPlace =
        TransferArrayInPlace(transfer, m_Children, kStoredReferenceSize,
                             [flags](const uint8_t* record)
                             {
                                 return DirectReference<Transform>(static_cast<Transform*>(ResolveReferencedObject(
                                     ReadStoredReference(record, flags), flags, Transform::kClassID)));
                             });
    if (!readInPlace)
        transfer.Transfer(m_Children, "m_Children", kMetaFollowedHierarchyReference);
    transfer.Transfer(m_Father, "m_Father", kMetaParentReference);
}
