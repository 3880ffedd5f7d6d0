// The stored form of PreloadData: the named object, then the assets and the
// dependency names.
#include "Runtime/Player/Loading/PreloadData.h"

#include "Runtime/Objects/NamedObjectTransfer.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Serialize/Transfer.h"

template <class TransferFunction>
void PreloadData::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_Assets);
    TRANSFER(m_Dependencies);
}

IMPLEMENT_OBJECT_TRANSFERS(PreloadData)
