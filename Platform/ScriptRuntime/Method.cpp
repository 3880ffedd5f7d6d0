// Method metadata.
#include "Platform/ScriptRuntime/Method.h"

namespace ostrac
{
// Holds a method's identity and answers questions about its parameters and attributes.
Method::Method(const char* name, Class* klass, uint32_t flags) : m_Name(name), m_Class(klass), m_Flags(flags) {}

const Type* Method::GetParameterType(int32_t index) const
{
    if (index < 0 || index >= GetParameterCount())
        return nullptr;
    return m_Parameters[static_cast<size_t>(index)];
}

// Compares class pointers only, so an attribute derived from the given one does not count.
bool Method::HasAttribute(const Class* attribute) const
{
    for (Class* present : m_Attributes)
    {
        if (present == attribute)
            return true;
    }
    return false;
}

} // namespace ostrac
