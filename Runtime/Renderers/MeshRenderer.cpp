// The mesh renderer's stored reference.
#include "Runtime/Renderers/MeshRenderer.h"

#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Serialize/Transfer.h"

template <class TransferFunction>
void MeshRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_AdditionalVertexStreams);
}

IMPLEMENT_OBJECT_TRANSFERS(MeshRenderer)
