// Field metadata and value access.
#include "Platform/ScriptRuntime/Field.h"

#include <cstring>

#include "Platform/ScriptRuntime/Class.h"
#include "Platform/ScriptRuntime/Type.h"
#include "Platform/ScriptRuntime/ValueOps.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"

namespace ostrac
{
Field::Field(const char* name, const Type* type, Class* parent, int32_t offset, void* staticAddress, uint32_t flags)
    : m_Name(name), m_Type(type), m_Parent(parent), m_Offset(offset), m_StaticAddress(staticAddress), m_Flags(flags)
{
}

// An attribute given without a text has an empty string, not null, so comparing with null tells
// "absent" from "present without text".
bool Field::HasAttribute(const Class* attribute) const { return GetAttributeText(attribute) != nullptr; }

const char* Field::GetAttributeText(const Class* attribute) const
{
    // The two vectors run in parallel: the text at index i belongs to the attribute at index i, so
    // both must grow together.
    for (size_t i = 0; i < m_Attributes.size(); ++i)
    {
        if (m_Attributes[i] == attribute)
            return m_AttributeTexts[i].c_str();
    }
    return nullptr;
}

void* Field::GetAddress(Object* object) const
{
    if (IsStatic())
        return m_StaticAddress;
    // The offset already counts the object header, so it is added to the object's own address: a
    // field at offset 24 lies 24 bytes after the start of the object.
    return object != nullptr ? reinterpret_cast<char*>(object) + m_Offset : nullptr;
}

void Field::GetValue(Object* object, void* value) const
{
    void* address = GetAddress(object);
    if (address == nullptr)
    {
        LogError(FormatString("Cannot read the field %s of a null object", GetName()).c_str());
        return;
    }
    Class* type = m_Type->klass;
    // For a value type the caller's buffer receives the whole value; for a reference type it must
    // have room for one Object pointer.
    if (type->IsValueType())
        type->GetValueOps()->copyAssign(value, address);
    else
        *static_cast<Object**>(value) = LoadReference(address);
}

void Field::SetValue(Object* object, const void* value) const
{
    void* address = GetAddress(object);
    // Only kFieldLiteral blocks a write; a field marked kFieldInitOnly is written like any other.
    if (address == nullptr || (m_Flags & kFieldLiteral) != 0)
    {
        LogError(FormatString("Cannot write the field %s: %s", GetName(),
                              address == nullptr ? "the object is null" : "it is a constant")
                     .c_str());
        return;
    }
    Class* type = m_Type->klass;
    if (type->IsValueType())
    {
        type->GetValueOps()->copyAssign(address, value);
        return;
    }
    Object* reference = *static_cast<Object* const*>(value);
    // Null skips the class check and is stored, which clears the field. An object of a derived
    // class passes.
    if (reference != nullptr && !reference->GetClass()->IsSubclassOf(type))
    {
        LogError(FormatString("Cannot store an object of class %s in the field %s of type %s",
                              reference->GetClass()->GetName(), GetName(), type->GetName())
                     .c_str());
        return;
    }
    StoreReference(address, reference);
}

} // namespace ostrac
