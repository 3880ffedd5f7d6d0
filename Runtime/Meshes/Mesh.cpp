// The mesh's life cycle around its collision shapes.
#include "Runtime/Meshes/Mesh.h"

#include "Runtime/Objects/NamedObjectTransfer.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Serialize/Transfer.h"

Mesh::Mesh(MemLabelIdentifier label, ObjectCreationMode mode) : NamedObject(label, mode)
{
    m_CollisionShapes.Init();
}

Mesh::~Mesh()
{
    m_CollisionShapes.Release();
}

void Mesh::AwakeFromLoadThreaded()
{
    Super::AwakeFromLoadThreaded();
    m_CollisionShapes.PrepareOnLoadingThread(*this);
}

void Mesh::SetChannelsDirty(uint32_t channelMask, bool indicesChanged)
{
    if ((channelMask & kPositionChannelMask) != 0 || indicesChanged)
        m_CollisionShapes.MarkChanged();
}

template <class TransferFunction>
void Mesh::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

IMPLEMENT_OBJECT_TRANSFERS(Mesh)
