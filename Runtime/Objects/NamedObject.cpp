// The name of named assets and its serialized form.
#include "Runtime/Objects/NamedObject.h"

#include <cstring>

#include "Runtime/Objects/NamedObjectTransfer.h"
#include "Runtime/Objects/ObjectTransfers.h"

void NamedObject::SetName(const char* name)
{
    if (name == nullptr)
        name = "";
    if (std::strcmp(name, m_Name.c_str()) != 0)
        m_Name.Assign(name, GetMemoryLabel());
}

IMPLEMENT_OBJECT_TRANSFERS(NamedObject)
