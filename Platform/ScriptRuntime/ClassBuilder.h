// ClassBuilder<T>: what a registration block uses to describe its class:
// fields (with access, flags and attributes), methods that may be called by
// name, the constructor and finalizer, interfaces and class attributes.
// Everything not described here is invisible to lookups and invocation.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <type_traits>
#include <utility>

#include "Platform/ScriptRuntime/Class.h"
#include "Platform/ScriptRuntime/Field.h"
#include "Platform/ScriptRuntime/MemberOffset.h"
#include "Platform/ScriptRuntime/Method.h"
#include "Platform/ScriptRuntime/MethodThunk.h"
#include "Platform/ScriptRuntime/ScriptSlot.h"

namespace ostrac
{
// The fields one registration line added, in the order it added them:
// what follows the line (Private(), an attribute) applies to each.
class FieldBuilder
{
public:
    // Starts an empty run at the class's current end.
    explicit FieldBuilder(Class& klass);

    FieldBuilder& Private();
    FieldBuilder& NotSerialized();
    FieldBuilder& ReadOnly();
    FieldBuilder& Literal();
    template <class A>
    FieldBuilder& Attribute()
    {
        AddAttribute(ClassOf<A>(), "");
        return *this;
    }
    // An attribute given a text, as [XmlElement("Maxmimum")]; meant for a
    // line of one field.
    template <class A>
    FieldBuilder& Attribute(const char* text)
    {
        AddAttribute(ClassOf<A>(), text);
        return *this;
    }

    // Takes in the fields the class gained since the run began.
    void TakeAddedFields();

private:
    void AddFlags(uint32_t set, uint32_t clear);
    void AddAttribute(Class* attribute, const char* text);

    Class& m_Class;
    size_t m_First;
    size_t m_End;
};

class MethodBuilder
{
public:
    explicit MethodBuilder(Method* method) : m_Method(method) {}

    template <class A>
    MethodBuilder& Attribute()
    {
        AddAttribute(ClassOf<A>());
        return *this;
    }

private:
    void AddAttribute(Class* attribute);

    Method* m_Method;
};

template <class T>
class ClassBuilder;

// Fields added one after another, each named as its member; what follows
// the run applies to all of them.
template <class T>
class FieldRun : public FieldBuilder
{
public:
    FieldRun(ClassBuilder<T>& builder, Class& klass) : FieldBuilder(klass), m_Builder(builder) {}

    template <class M, class C>
    FieldRun& Add(const char* name, M C::*member)
    {
        m_Builder.Field(name, member);
        TakeAddedFields();
        return *this;
    }

private:
    ClassBuilder<T>& m_Builder;
};

class ClassBuilderBase
{
public:
    explicit ClassBuilderBase(Class& klass) : m_Class(klass) {}

    // Whether the class itself (not a base) already has a method of that name.
    bool DeclaresMethod(const char* name) const;

protected:
    // Null (logged) when the field's C++ type has no script class.
    Field* AddField(const char* name, Class* type, int32_t offset, void* staticAddress, uint32_t flags);
    Method* AddMethod(const char* name, uint32_t flags, MetadataVector<const Type*>&& parameters, const Type* result,
                      ostrac::Method::Thunk thunk, const void* function, size_t functionSize);
    // Null leaves the method without one.
    static void SetValueThunk(Method* method, Method::ValueThunk thunk);
    // An entry without a function leaves the method without one.
    static void SetDirectCall(Method* method, const detail::DirectCallEntry& entry);
    void AddInterface(Class* interfaceClass);
    // A null argument (an unregistered type) leaves the use out.
    void AddAttribute(Class* attribute, std::initializer_list<Class*> typeArguments);
    void AddTypeAttributes(uint32_t attributes);
    bool IsValueTypeBuilder() const;

    Class& m_Class;
};

template <class T>
class ClassBuilder : public ClassBuilderBase
{
public:
    using Described = T;
    using ClassBuilderBase::ClassBuilderBase;

    // An instance field: public unless marked Private.
    template <class M, class C>
    FieldBuilder Field(const char* name, M C::*member)
    {
        static_assert(std::is_base_of_v<C, T>, "the field is a member of the class or of one of its C++ bases");
        static_assert(!std::is_pointer_v<M> || std::is_same_v<M, void*>, "object fields are Ref<T>, not raw pointers");
        M T::*own = member;
        int32_t offset = detail::MemberOffset(own);
        if (IsValueTypeBuilder())
            offset += static_cast<int32_t>(sizeof(Object));
        FieldBuilder added(m_Class);
        AddField(name, ScriptSlot<std::remove_cv_t<M>>::GetClass(), offset, nullptr, kFieldPublic);
        added.TakeAddedFields();
        return added;
    }

    // A run of fields named as their members, for OSTRAC_FIELDS.
    FieldRun<T> Fields() { return FieldRun<T>(*this, m_Class); }

    template <class M>
    FieldBuilder StaticField(const char* name, M* variable)
    {
        static_assert(!std::is_pointer_v<M> || std::is_same_v<M, void*>, "object fields are Ref<T>, not raw pointers");
        FieldBuilder added(m_Class);
        AddField(name, ScriptSlot<std::remove_cv_t<M>>::GetClass(), 0, const_cast<std::remove_cv_t<M>*>(variable),
                 kFieldPublic | kFieldStatic);
        added.TakeAddedFields();
        return added;
    }

    // A method that may be found and invoked by name: a member function of
    // the class (an instance method) or a plain function (a static method).
    template <class F>
    MethodBuilder Method(const char* name, F function)
    {
        using Traits = FunctionTraits<F>;
        if constexpr (!Traits::kIsStatic)
        {
            static_assert(std::is_base_of_v<Object, typename Traits::Self> &&
                              std::is_base_of_v<typename Traits::Self, T>,
                          "an instance method is a member function of the class or of one of its C++ bases");
        }
        return MethodBuilder(AddFunction(name, Traits::kIsStatic ? uint32_t{kMethodStatic} : 0u, function));
    }

    // An interface method: the implementing class's method of that name and
    // parameter count is called in its place.
    template <class Signature>
    MethodBuilder AbstractMethod(const char* name)
    {
        using Traits = FunctionTraits<Signature*>;
        MetadataVector<const Type*> parameters;
        detail::AppendParameterTypes<typename Traits::Parameters>(
            parameters, std::make_index_sequence<std::tuple_size_v<typename Traits::Parameters>>{});
        return MethodBuilder(AddMethod(name, kMethodAbstract, std::move(parameters),
                                       detail::ResultTypeOf<typename Traits::Result>(), nullptr, nullptr, 0));
    }

    // The parameterless constructor body, run when an instance is made with
    // its constructor (after the bases' constructors).
    template <class C>
    void Constructor(void (C::*function)())
    {
        static_assert(std::is_same_v<C, T>, "the constructor is a member function of the class itself");
        AddFunction(".ctor", kMethodConstructor, function);
    }
    // Run on the main thread at a safe point once the last reference is gone.
    template <class C>
    void Finalizer(void (C::*function)())
    {
        static_assert(std::is_same_v<C, T>, "the finalizer is a member function of the class itself");
        AddFunction("Finalize", kMethodFinalizer, function);
    }

    template <class I>
    ClassBuilder& Implements()
    {
        static_assert(!std::is_polymorphic_v<I> || std::is_base_of_v<I, T>,
                      "a C++ interface type is also a C++ base of the class");
        AddInterface(ClassOf<I>());
        return *this;
    }
    // An attribute, with the classes it takes as arguments when it takes any:
    // klass.Attribute<RequireComponent, Rigidbody>().
    template <class A, class... TypeArguments>
    ClassBuilder& Attribute()
    {
        AddAttribute(ClassOf<A>(), {ClassOf<TypeArguments>()...});
        return *this;
    }
    ClassBuilder& Serializable()
    {
        AddTypeAttributes(kTypeAttributeSerializable);
        return *this;
    }
    ClassBuilder& Abstract()
    {
        AddTypeAttributes(kTypeAttributeAbstract);
        return *this;
    }

private:
    template <class F>
    ostrac::Method* AddFunction(const char* name, uint32_t flags, F function)
    {
        using Traits = FunctionTraits<F>;
        static_assert(sizeof(F) <= ostrac::Method::kMaxFunctionSize, "function pointer too large");
        MetadataVector<const Type*> parameters;
        detail::AppendParameterTypes<typename Traits::Parameters>(
            parameters, std::make_index_sequence<std::tuple_size_v<typename Traits::Parameters>>{});
        ostrac::Method* method =
            AddMethod(name, flags, std::move(parameters), detail::ResultTypeOf<typename Traits::Result>(),
                      &detail::CallThunk<F>, &function, sizeof(F));
        SetValueThunk(method, detail::ValueThunkOf<F>());
        SetDirectCall(method, detail::DirectCallOf<F>());
        return method;
    }
};

} // namespace ostrac
