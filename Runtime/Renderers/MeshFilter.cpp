// The mesh filter's stored mesh reference.
#include "Runtime/Renderers/MeshFilter.h"

#include "Runtime/Objects/ComponentTransfer.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Serialize/Transfer.h"

template <class TransferFunction>
void MeshFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_Mesh);
}

IMPLEMENT_OBJECT_TRANSFERS(MeshFilter)
