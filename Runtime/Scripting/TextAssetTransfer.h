// The serialized form of TextAsset: the name, then the text and the path,
// each a byte count, the bytes and zero padding to a multiple of 4.
#pragma once

#include "Runtime/Objects/NamedObjectTransfer.h"
#include "Runtime/Scripting/TextAsset.h"
#include "Runtime/Serialize/SerializeTraits.h"

template <class TransferFunction>
void TextAsset::TransferText(TransferFunction& transfer)
{
    transfer.Transfer(m_Script, "m_Script", kMetaHidden | kMetaTextHoldsBytes);
    transfer.Transfer(m_PathName, "m_PathName", kMetaHidden);
}

template <class TransferFunction>
void TextAsset::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TransferText(transfer);
}
