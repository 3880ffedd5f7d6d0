// Stored forms through the object's virtual transfers.
#include "Tools/DataBuilder/ObjectStoredForm.h"

#include "Runtime/Objects/Object.h"
#include "Runtime/Memory/MemoryLabels.h"
#include "Runtime/Persistent/ObjectReadTarget.h"
#include "Runtime/Serialize/ConvertingReadTransfer.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Runtime/Serialize/Writer/SerializedFileWriter.h"

void MakeObjectStoredForm(Object& object, ObjectStoredForm& form)
{
    // The reader generates the tree it compares stored trees with this way.
    ObjectReadTarget(object).GenerateTypeTree(form.tree, kNoTransferInstructionFlags);
    WriteObjectStoredBytes(object, form.bytes);
}

void WriteObjectStoredBytes(Object& object, DynamicArray<uint8_t>& bytes)
{
    // The array may come in holding an earlier object's bytes; emptying it first keeps them out of
    // the result.
    bytes.clear();
    WriteObjectData(bytes, [&object](BinaryWriteTransfer& transfer) { object.VirtualTransferWrite(transfer); });
}

bool ReadObjectStoredForm(Object& object, const TypeTree& tree, const DynamicArray<uint8_t>& bytes)
{
    MemoryCacheReader cache(bytes);
    ConvertingReadTransfer transfer(tree.Root(), 0, kTransferFileReferences, kMemBaseObjectId);
    // The window covers the whole array from offset 0, and the bounds test after the transfer is
    // measured against it.
    transfer.GetCachedReader().InitRead(cache, 0, bytes.size());
    ObjectReadTarget(object).TransferConvertingRead(transfer);
    // An overrun is known only once the transfer has run, so on false the object may already hold
    // some of the values read.
    return !transfer.GetCachedReader().IsOutOfBounds();
}
