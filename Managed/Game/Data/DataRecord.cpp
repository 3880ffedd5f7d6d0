/*
 * Reads a record's XML form into a new object of the same class and copies that over the live one
 * only afterwards, so a parsing error comes before any field changes.
 */
#include "Managed/Game/Data/DataRecord.h"

#include "Platform/ScriptRuntime/Class.h"
#include "Platform/ScriptRuntime/Exception.h"
#include "Platform/ScriptRuntime/FieldCopy.h"
#include "Platform/ScriptRuntime/XmlSerializer.h"

namespace bookstore
{
void DataRecord::Init(const Ref<String>& xml)
{
    const Ref<ostrac::Object> read = ostrac::XmlSerializer::Deserialize(GetClass(), xml.Get());
    // A list fetched from this record before the call is no longer its list afterwards, so callers
    // must fetch it from the record again.
    UpdateForType(GetClass(), read.Get(), this);
}

void DataRecord::UpdateForType(ostrac::Class* type, ostrac::Object* source, ostrac::Object* destination)
{
    if (type == nullptr)
        ostrac::RaiseArgumentNull("type");
    if (source == nullptr)
        ostrac::RaiseArgumentNull("source");
    if (destination == nullptr)
        ostrac::RaiseArgumentNull("destination");
    // Both ends are checked before the copy, so a mismatch leaves the destination as it was.
    if (!source->GetClass()->IsSubclassOf(type) || !destination->GetClass()->IsSubclassOf(type))
        ostrac::Raise<ostrac::ArgumentException>("Object type cannot be converted to target type.");
    ostrac::CopyInstanceFields(type, source, destination);
}

Ref<String> DataRecord::GetXML() { return ostrac::XmlSerializer::Serialize(this); }
}  // namespace bookstore
