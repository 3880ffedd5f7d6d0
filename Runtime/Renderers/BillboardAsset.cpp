/*
 * Reads and writes a billboard asset's stored fields through one template, after the base class's
 * own, so the order of the calls is the stored layout.
 */
#include "Runtime/Renderers/BillboardAsset.h"

#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Serialize/MathSerializeTraits.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Serialize/Transfer.h"

template <class TransferFunction> void BillboardAsset::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Data.width, "width");
    transfer.Transfer(m_Data.bottom, "bottom");
    transfer.Transfer(m_Data.height, "height");
    transfer.Transfer(m_Data.imageTexCoords, "imageTexCoords");
    transfer.Transfer(m_Data.rotated, "rotated");
    transfer.Align();
    transfer.Align();
    transfer.Transfer(m_Data.vertices, "vertices");
    transfer.Align();
    // Nine 16-bit indices take 18 bytes, which is no multiple of four; the alignment after them
    // makes up for it.
    transfer.Transfer(m_Data.indices, "indices");
    transfer.Align();
    transfer.Transfer(m_Data.material, "material");
}

IMPLEMENT_OBJECT_TRANSFERS(BillboardAsset)
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(BillboardAsset);
