// Class metadata: hierarchy tests, lookups, and instances without a constructor.
#include "Platform/ScriptRuntime/Class.h"

#include <cstring>

#include "Platform/ScriptRuntime/Box.h"
#include "Platform/ScriptRuntime/ClassRegistry.h"
#include "Platform/ScriptRuntime/Field.h"
#include "Platform/ScriptRuntime/Method.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Platform/ScriptRuntime/TypeObject.h"
#include "Platform/ScriptRuntime/ValueOps.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Memory/LabelAllocation.h"

namespace ostrac
{
namespace
{
// Answers questions about a class from its own lists and its parent chain, and makes instances.
// Field, method and finalizer lookups start at the class and follow m_Parent, so a match in a
// derived class hides one in a base. Interface tests also descend recursively through the
// interfaces that each class lists, which the ancestor table does not hold. The array class and
// the type object are read through atomics and made on first use. Instantiate reserves memory
// first, then ends in EndObjectConstruction, or in AbandonObjectConstruction when the constructor
// throws.
bool ImplementsInterface(const Class* klass, const Class* interfaceClass)
{
    for (Class* implemented : klass->GetInterfaces())
    {
        if (implemented == interfaceClass || ImplementsInterface(implemented, interfaceClass))
            return true;
    }
    return false;
}

// Each set bit can only refuse a method, so 1 and 2 together match nothing, while 5 (1 + 4) leaves
// instance methods without parameters. Bit 8 is not tested here; FindMethod applies it before
// stepping to a base.
bool PassesSearchFlags(const Method* method, uint32_t searchFlags)
{
    if ((searchFlags & kMethodSearchInstanceOnly) != 0 && !method->IsInstance())
        return false;
    if ((searchFlags & kMethodSearchStaticOnly) != 0 && method->IsInstance())
        return false;
    if ((searchFlags & kMethodSearchNoParameters) != 0 && method->GetParameterCount() > 0)
        return false;
    return true;
}
} // namespace

Class::Class(Image* image, const char* nameSpace, const char* name, ClassKind kind, Class* parent)
    : m_Image(image), m_Namespace(nameSpace), m_Name(name), m_Kind(kind),
      m_Parent(parent), m_Type{kTypeClass, false, this}, m_ByRefType{kTypeClass, true, this}
{
    // The parent's table is copied once, so the parent must be constructed before its subclasses.
    // With root A, B under A and C under B, C gets [A, B, C] and depth 2; C.IsSubclassOf(B) then
    // compares only entry 1 with B.
    if (parent != nullptr)
        m_Ancestors.assign(parent->m_Ancestors.begin(), parent->m_Ancestors.end());
    m_Ancestors.push_back(this);
    m_Depth = static_cast<uint32_t>(m_Ancestors.size() - 1);
}

Class::~Class()
{
    // The class owns its fields and methods, which ClassBuilderBase allocates under this same
    // label. Parent, interface and element classes are only pointed to and are not deleted here.
    for (Field* field : m_Fields)
        LabelDeleteObject(field, kMemScriptingNativeRuntime);
    for (Method* method : m_Methods)
        LabelDeleteObject(method, kMemScriptingNativeRuntime);
}

// Both types must change together, or a by-reference use would report another code than the class
// itself.
void Class::UpdateTypeCode(TypeCode code)
{
    m_Type.code = code;
    m_ByRefType.code = code;
}

int32_t Class::GetArrayElementSize() const
{
    // An element has no object header: it takes the bare value size when the class has ValueOps,
    // otherwise the size of one reference.
    return m_ValueOps != nullptr ? static_cast<int32_t>(m_ValueOps->size) : static_cast<int32_t>(sizeof(Object*));
}

bool Class::ChainImplements(const Class* interfaceClass) const
{
    for (const Class* klass = this; klass != nullptr; klass = klass->m_Parent)
    {
        if (klass == interfaceClass || ImplementsInterface(klass, interfaceClass))
            return true;
    }
    return false;
}

bool Class::HasAttribute(const Class* attribute) const
{
    for (Class* present : m_Attributes)
    {
        if (present == attribute)
            return true;
    }
    return false;
}

Field* Class::FindField(const char* name) const
{
    for (const Class* klass = this; klass != nullptr; klass = klass->m_Parent)
    {
        for (Field* field : klass->m_Fields)
        {
            if (std::strcmp(field->GetName(), name) == 0)
                return field;
        }
    }
    return nullptr;
}

Method* Class::FindMethod(const char* name, int32_t parameterCount, uint32_t searchFlags) const
{
    for (const Class* klass = this; klass != nullptr; klass = klass->m_Parent)
    {
        for (Method* method : klass->m_Methods)
        {
            if (std::strcmp(method->GetName(), name) != 0)
                continue;
            // Overloads are told apart by parameter count, not by parameter types. Of two
            // one-parameter methods with the same name that pass the flags, the first declared
            // wins.
            if (parameterCount != -1 && method->GetParameterCount() != parameterCount)
                continue;
            if (PassesSearchFlags(method, searchFlags))
                return method;
        }
        if ((searchFlags & kMethodSearchThisClassOnly) != 0)
            break;
    }
    return nullptr;
}

bool Class::HasFinalizer() const
{
    for (const Class* klass = this; klass != nullptr; klass = klass->m_Parent)
    {
        if (klass->m_Finalizer != nullptr)
            return true;
    }
    return false;
}

Class* Class::GetArrayClass()
{
    if (Class* arrayClass = m_ArrayClass.load(std::memory_order_acquire))
        return arrayClass;
    ClassRegistry* registry = ClassRegistry::Get();
    return registry != nullptr ? registry->GetArrayClass(this) : nullptr;
}

Object* Class::GetTypeObject()
{
    if (Object* typeObject = m_TypeObject.load(std::memory_order_acquire))
        return typeObject;
    Ref<TypeObject> created = TypeObject::Create(this);
    if (!created)
        return nullptr;
    // When two threads both get this far, the exchange succeeds only for the one that finds null.
    // For the other it writes the stored pointer into expected, so both return the same object.
    Object* expected = nullptr;
    // The class keeps the reference that wins; a loser's object is released.
    if (m_TypeObject.compare_exchange_strong(expected, created.Get(), std::memory_order_acq_rel))
        return created.Detach();
    return expected;
}

Ref<Object> Class::Instantiate()
{
    // Abstract classes, interfaces and open generic classes are refused by the allocation.
    const char* refusal = nullptr;
    if (IsArray())
        refusal = "arrays are made with a length";
    else if (!IsValueType() && m_Factory == nullptr && !IsAbstract())
        refusal = "it has no default constructor";
    if (refusal != nullptr)
    {
        LogError(
            FormatString("Cannot create an instance of the script class %s.%s: %s", GetNamespace(), GetName(), refusal)
                .c_str());
        return nullptr;
    }

    // An abstract class can get here with a null m_Factory, so the null check on memory has to
    // stay ahead of the factory call.
    void* memory = detail::BeginObjectConstruction(this, static_cast<size_t>(m_InstanceSize));
    if (memory == nullptr)
        return nullptr;
    Object* object = nullptr;
    try
    {
        // A value type's instance is a zero value in a box.
        object = IsValueType() ? ::new (memory) BoxedValue() : m_Factory(memory);
    }
    catch (...)
    {
        // No object exists after a throw, so the raw memory goes to AbandonObjectConstruction
        // instead of EndObjectConstruction. The exception stops here and the caller sees null.
        detail::AbandonObjectConstruction(this, memory);
        LogError(FormatString("The C++ constructor of the script class %s.%s threw; no instance was made",
                              GetNamespace(), GetName())
                     .c_str());
        return nullptr;
    }
    return Ref<Object>::Adopt(detail::EndObjectConstruction(this, memory, object));
}

} // namespace ostrac
