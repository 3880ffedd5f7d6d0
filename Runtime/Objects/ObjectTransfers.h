// IMPLEMENT_OBJECT_TRANSFERS(Class): defines a class's virtual transfer
// operations, each running the class's Transfer template as the root field
// "Base" of its kind. Used in the class's source file after the header that
// defines its Transfer template.
#pragma once

#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/ConvertingReadTransfer.h"
#include "Runtime/Serialize/PPtrRemapTransfer.h"
#include "Runtime/Serialize/StreamedBinaryRead.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

#define IMPLEMENT_OBJECT_TRANSFERS(Class)                                                                            \
    void Class::VirtualTransferWrite(BinaryWriteTransfer& transfer) { transfer.Transfer(*this, "Base"); }            \
    void Class::VirtualTransferRead(StreamedBinaryRead<false>& transfer) { transfer.TransferObject(*this); }         \
    void Class::VirtualTransferTypeTree(TypeTreeTransfer& transfer) { transfer.Transfer(*this, "Base"); }            \
    void Class::VirtualTransferSwappedRead(StreamedBinaryRead<true>& transfer) { transfer.TransferObject(*this); }   \
    void Class::VirtualTransferConvertingRead(ConvertingReadTransfer& transfer) { transfer.Transfer(*this, "Base"); } \
    void Class::VirtualTransferPPtrRemap(PPtrRemapTransfer& transfer) { transfer.Transfer(*this, "Base"); }

// INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(Class): out-of-line copies of a class's
// own Transfer template for every transfer kind, for code that runs it
// directly instead of through the virtual transfers (stored-form tests).
// Optimised builds inline the template into the virtuals and emit no copy.
#define INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(Class)                         \
    template void Class::Transfer(BinaryWriteTransfer& transfer);          \
    template void Class::Transfer(StreamedBinaryRead<false>& transfer);    \
    template void Class::Transfer(TypeTreeTransfer& transfer);             \
    template void Class::Transfer(StreamedBinaryRead<true>& transfer);     \
    template void Class::Transfer(ConvertingReadTransfer& transfer);       \
    template void Class::Transfer(PPtrRemapTransfer& transfer)
