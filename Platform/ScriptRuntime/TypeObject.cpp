// Reflection type objects.
#include "Platform/ScriptRuntime/TypeObject.h"

#include "Platform/ScriptRuntime/ObjectAllocation.h"

namespace ostrac
{
Ref<TypeObject> TypeObject::Create(Class* represented)
{
    Ref<TypeObject> typeObject = New<TypeObject>();
    if (typeObject)
        typeObject->m_Represented = represented;
    return typeObject;
}

// The class must match exactly, which is what makes the static_cast below valid; the object's
// class is compared before anything of TypeObject is read.
Class* ClassFromTypeObject(Object* object)
{
    if (object == nullptr || object->GetClass() != ClassOf<TypeObject>())
        return nullptr;
    return static_cast<TypeObject*>(object)->GetRepresentedClass();
}

} // namespace ostrac
