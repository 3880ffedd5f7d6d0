// Script arrays: creation, checked reference elements, and release of the
// elements with the array.
#include "Platform/ScriptRuntime/Array.h"

#include <climits>
#include <new>

#include "Platform/ScriptRuntime/Class.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Platform/ScriptRuntime/ValueOps.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"

namespace ostrac
{
Ref<ArrayBase> ArrayBase::Create(Class* elementClass, int32_t length)
{
    if (elementClass == nullptr || length < 0)
    {
        LogError(FormatString("Cannot create a script array of %d elements of %s", length,
                              elementClass != nullptr ? elementClass->GetName() : "no class")
                     .c_str());
        return nullptr;
    }
    Class* arrayClass = elementClass->GetArrayClass();
    size_t elementSize = static_cast<size_t>(elementClass->GetArrayElementSize());
    if (arrayClass == nullptr ||
        (elementSize != 0 && static_cast<size_t>(length) > (INT32_MAX - sizeof(ArrayBase)) / elementSize))
    {
        LogError(
            FormatString("Cannot create a script array of %d elements of %s", length, elementClass->GetName()).c_str());
        return nullptr;
    }
    void* memory =
        detail::BeginObjectConstruction(arrayClass, sizeof(ArrayBase) + elementSize * static_cast<size_t>(length));
    if (memory == nullptr)
        return nullptr;
    // The zeroed elements are null references and zero values.
    ArrayBase* array = ::new (memory) ArrayBase(length);
    return Ref<ArrayBase>::Adopt(static_cast<ArrayBase*>(detail::EndObjectConstruction(arrayClass, memory, array)));
}

ArrayBase::~ArrayBase()
{
    Class* elementClass = GetElementClass();
    int32_t length = GetLength();
    if (!elementClass->IsValueType())
    {
        Object** slots = static_cast<Object**>(GetElements());
        for (int32_t i = 0; i < length; ++i)
        {
            if (slots[i] != nullptr)
                ReleaseObject(slots[i]);
        }
        return;
    }
    const ValueOps* ops = elementClass->GetValueOps();
    if (ops->destroy == nullptr)
        return;
    for (int32_t i = 0; i < length; ++i)
        ops->destroy(GetElementAddress(i));
}

Class* ArrayBase::GetElementClass() const { return GetClass()->GetElementClass(); }

int32_t ArrayBase::GetElementSize() const { return GetElementClass()->GetArrayElementSize(); }

bool ArrayBase::IsReferenceIndex(int32_t index) const
{
    if (GetElementClass()->IsValueType())
    {
        LogError("The elements of a value-type array are no references");
        return false;
    }
    if (index < 0 || index >= GetLength())
    {
        LogError(FormatString("Array index %d is out of range for a length of %d", index, GetLength()).c_str());
        return false;
    }
    return true;
}

Object* ArrayBase::GetReference(int32_t index)
{
    return IsReferenceIndex(index) ? LoadReference(GetElementAddress(index)) : nullptr;
}

bool ArrayBase::SetReference(int32_t index, Object* value)
{
    if (!IsReferenceIndex(index))
        return false;
    if (value != nullptr && !value->GetClass()->IsSubclassOf(GetElementClass()))
    {
        LogError(FormatString("Cannot store an object of class %s in an array of %s", value->GetClass()->GetName(),
                              GetElementClass()->GetName())
                     .c_str());
        return false;
    }
    StoreReference(GetElementAddress(index), value);
    return true;
}

bool IsArrayOf(const Object* object, const Class* elementClass)
{
    return object != nullptr && object->GetClass()->IsArray() && object->GetClass()->GetElementClass() == elementClass;
}

Class* ArrayClassOf(Class* elementClass) { return elementClass != nullptr ? elementClass->GetArrayClass() : nullptr; }

} // namespace ostrac
