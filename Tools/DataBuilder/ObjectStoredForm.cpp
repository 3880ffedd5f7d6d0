// Stored forms through the object's virtual transfers.
#include "Tools/DataBuilder/ObjectStoredForm.h"

#include "Runtime/Objects/Object.h"
#include "Runtime/Persistent/ObjectReadTarget.h"
#include "Runtime/Serialize/Writer/SerializedFileWriter.h"

void MakeObjectStoredForm(Object& object, ObjectStoredForm& form)
{
    // The reader generates the tree it compares stored trees with this way.
    ObjectReadTarget(object).GenerateTypeTree(form.tree, kNoTransferInstructionFlags);
    WriteObjectStoredBytes(object, form.bytes);
}

void WriteObjectStoredBytes(Object& object, DynamicArray<uint8_t>& bytes)
{
    bytes.clear();
    WriteObjectData(bytes, [&object](BinaryWriteTransfer& transfer) { object.VirtualTransferWrite(transfer); });
}
