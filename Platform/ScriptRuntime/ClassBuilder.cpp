// The non-template half of class description: adding fields, methods,
// interfaces and attributes to the class being built.
#include "Platform/ScriptRuntime/ClassBuilder.h"

#include <cstring>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Memory/LabelAllocation.h"

namespace ostrac
{
// Fills in a Class from registration code: ClassBuilderBase creates Field and Method objects and
// appends them to the class's lists, and the small builders then adjust what was just added.
// FieldBuilder holds a range of indices into the field list, so the list may grow without
// invalidating it. It must be constructed before its fields are added, and TakeAddedFields must
// follow, or the range stays empty. Fields and methods with an unknown type are logged and left
// out, whereas a null interface or attribute class is skipped silently.
FieldBuilder::FieldBuilder(Class& klass) : m_Class(klass), m_First(klass.GetFields().size()), m_End(m_First) {}

void FieldBuilder::TakeAddedFields() { m_End = m_Class.GetFields().size(); }

FieldBuilder& FieldBuilder::Private()
{
    AddFlags(kFieldPrivate, kFieldAccessMask);
    return *this;
}

FieldBuilder& FieldBuilder::NotSerialized()
{
    AddFlags(kFieldNotSerialized, 0);
    return *this;
}

FieldBuilder& FieldBuilder::ReadOnly()
{
    AddFlags(kFieldInitOnly, 0);
    return *this;
}

FieldBuilder& FieldBuilder::Literal()
{
    AddFlags(kFieldLiteral, 0);
    return *this;
}

void FieldBuilder::AddFlags(uint32_t set, uint32_t clear)
{
    // Bits are cleared before others are set, so Private replaces the access bits, while the other
    // modifiers clear nothing and only add. A run whose field was left out, say first 3 and end 3,
    // changes nothing.
    for (Field* field : m_Class.GetFields().subspan(m_First, m_End - m_First))
        field->m_Flags = (field->m_Flags & ~clear) | set;
}

void FieldBuilder::AddAttribute(Class* attribute, const char* text)
{
    if (attribute == nullptr)
        return;
    for (Field* field : m_Class.GetFields().subspan(m_First, m_End - m_First))
    {
        // The two lists grow in step: the text at an index belongs to the attribute at that index,
        // so an attribute without a text still needs its entry.
        field->m_Attributes.push_back(attribute);
        field->m_AttributeTexts.emplace_back(text);
    }
}

void MethodBuilder::AddAttribute(Class* attribute)
{
    // The method is null when AddMethod left it out; attributes chained to that registration line
    // are then dropped too.
    if (m_Method != nullptr && attribute != nullptr)
        m_Method->m_Attributes.push_back(attribute);
}

Field* ClassBuilderBase::AddField(const char* name, Class* type, int32_t offset, void* staticAddress, uint32_t flags)
{
    if (type == nullptr)
    {
        LogError(FormatString("The field %s of the script class %s.%s is left out: its type has no script class", name,
                              m_Class.GetNamespace(), m_Class.GetName())
                     .c_str());
        return nullptr;
    }
    Field* field = LabelNewObject<Field>(kMemScriptingNativeRuntime, name, type->GetType(), &m_Class, offset,
                                         staticAddress, flags);
    m_Class.m_Fields.push_back(field);
    return field;
}

void ClassBuilderBase::SetValueThunk(Method* method, Method::ValueThunk thunk)
{
    // AddFunction passes on AddMethod's result unchecked, so a method that was left out arrives
    // here as null.
    if (method != nullptr)
        method->m_ValueThunk = thunk;
}

void ClassBuilderBase::SetDirectCall(Method* method, const detail::DirectCallEntry& entry)
{
    if (method == nullptr)
        return;
    method->m_DirectCall = entry.function;
    method->m_DirectSignature = entry.signature;
}

Method* ClassBuilderBase::AddMethod(const char* name, uint32_t flags, MetadataVector<const Type*>&& parameters,
                                    const Type* result, Method::Thunk thunk, const void* function, size_t functionSize)
{
    // Every type is checked before anything is allocated, so a refused method leaves no entry in
    // the list and no constructor or finalizer pointer behind.
    bool typesKnown = result != nullptr;
    for (const Type* parameter : parameters)
        typesKnown = typesKnown && parameter != nullptr;
    if (!typesKnown)
    {
        LogError(FormatString("The method %s of the script class %s.%s is left out: a parameter or result type has "
                              "no script class",
                              name, m_Class.GetNamespace(), m_Class.GetName())
                     .c_str());
        return nullptr;
    }
    Method* method = LabelNewObject<Method>(kMemScriptingNativeRuntime, name, &m_Class, flags);
    method->m_Parameters = std::move(parameters);
    method->m_ReturnType = result;
    method->m_Thunk = thunk;
    // The pointer is kept as raw bytes because a member function pointer can be wider than a plain
    // one and cannot be cast to void*. AddFunction checks its size against kMaxFunctionSize at
    // compile time; an abstract method passes null and has nothing to copy.
    if (function != nullptr)
        std::memcpy(method->m_Function, function, functionSize);
    m_Class.m_Methods.push_back(method);
    // A second constructor or finalizer would take over this pointer, while the earlier method
    // stays in m_Methods and can still be found by name.
    if ((flags & kMethodConstructor) != 0)
        m_Class.m_Constructor = method;
    if ((flags & kMethodFinalizer) != 0)
        m_Class.m_Finalizer = method;
    return method;
}

void ClassBuilderBase::AddInterface(Class* interfaceClass)
{
    if (interfaceClass == nullptr)
        return;
    if (!interfaceClass->IsInterface())
    {
        LogError(FormatString("The script class %s.%s cannot implement %s.%s: it is not an interface",
                              m_Class.GetNamespace(), m_Class.GetName(), interfaceClass->GetNamespace(),
                              interfaceClass->GetName())
                     .c_str());
        return;
    }
    m_Class.m_Interfaces.push_back(interfaceClass);
}

void ClassBuilderBase::AddAttribute(Class* attribute, std::initializer_list<Class*> typeArguments)
{
    if (attribute == nullptr)
        return;
    // This check precedes both lists, so a use that is left out does not make HasAttribute true
    // either.
    for (Class* argument : typeArguments)
    {
        if (argument == nullptr)
            return;
    }
    // m_Attributes names an attribute once, for HasAttribute, while m_AttributeUses records each
    // use with its arguments. RequireComponent given twice makes one entry in the first and two in
    // the second.
    if (!m_Class.HasAttribute(attribute))
        m_Class.m_Attributes.push_back(attribute);
    AttributeUse use{attribute, {}};
    use.typeArguments.assign(typeArguments.begin(), typeArguments.end());
    m_Class.m_AttributeUses.push_back(std::move(use));
}

void ClassBuilderBase::AddTypeAttributes(uint32_t attributes) { m_Class.m_Flags |= attributes; }

bool ClassBuilderBase::DeclaresMethod(const char* name) const
{
    for (const Method* method : m_Class.m_Methods)
    {
        if (std::strcmp(method->GetName(), name) == 0)
            return true;
    }
    return false;
}

bool ClassBuilderBase::IsValueTypeBuilder() const { return m_Class.IsValueType(); }

} // namespace ostrac
