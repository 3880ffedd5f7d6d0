// Reading serialized data into engine objects.
#include "Runtime/Persistent/ObjectReadTarget.h"

#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/ObjectTypeTree.h"
#include "Runtime/Serialize/StreamedBinaryRead.h"

// Forwards each request of a serialized file to the one object held by reference, so the object's
// own virtual methods answer for its class and read its data.
int ObjectReadTarget::GetClassID() const { return m_Object.GetClassIDVirtual(); }

const char* ObjectReadTarget::GetClassName() const { return Object::ClassIDToString(GetClassID()); }

void ObjectReadTarget::Reset() { m_Object.Reset(); }

void ObjectReadTarget::SetIsPersistent(bool persistent) { m_Object.SetIsPersistent(persistent); }

void ObjectReadTarget::SetHideFlags(uint32_t flags) { m_Object.SetHideFlags(flags); }

void ObjectReadTarget::GenerateTypeTree(TypeTree& tree, uint32_t flags) { ::GenerateTypeTree(m_Object, tree, flags); }

void ObjectReadTarget::TransferRead(StreamedBinaryRead<false>& transfer, bool persistent)
{
    // The flag is set before the transfer, so the object already has its new value while its
    // fields are read.
    m_Object.SetIsPersistent(persistent);
    m_Object.VirtualTransferRead(transfer);
}

void ObjectReadTarget::TransferSwappedRead(StreamedBinaryRead<true>& transfer, bool persistent)
{
    m_Object.SetIsPersistent(persistent);
    m_Object.VirtualTransferSwappedRead(transfer);
}

void ObjectReadTarget::TransferConvertingRead(ConvertingReadTransfer& transfer)
{
    // No flag is passed or set on this path: the object keeps the one it has, so a caller that
    // needs another calls SetIsPersistent first.
    m_Object.VirtualTransferConvertingRead(transfer);
}
