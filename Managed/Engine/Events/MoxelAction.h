// Delegates of the scripting API: a target object and a method, combined
// into chains that run in the order they were combined. MoxelAction of zero
// to four arguments is the callback type of events; other delegate types
// share the machinery through TypedDelegate.
#pragma once

#include <span>
#include <type_traits>

#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/Events/DelegateMethod.h"
#include "Platform/ScriptRuntime/Box.h"
#include "Platform/ScriptRuntime/ClassDescription.h"
#include "Platform/ScriptRuntime/ClassRegistration.h"
#include "Platform/ScriptRuntime/CoreLibrary.h"
#include "Platform/ScriptRuntime/Exception.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"

namespace MoxelEngine::Events
{
class DelegateBase : public ostrac::MulticastDelegate
{
public:
    // The last entry's target and method, as a chain reports them.
    ostrac::Object* GetTarget() const { return m_target.Get(); }
    const DelegateMethod& GetMethod() const { return m_Method; }

    // Raises the runtime's binding failure unless the registered method can
    // take arguments of the given classes (a reference argument may go to a
    // parameter of a base class) on the target and returns nothing.
    static void CheckBinding(ostrac::Object* target, const ostrac::Method* method,
                             std::span<ostrac::Class* const> parameterClasses);

protected:
    OSTRAC_REGISTRATION_ACCESS;
    using AnyCall = void (*)();

    template <class Delegate> static void DescribeFields(ostrac::ClassBuilder<Delegate>& klass)
    {
        klass.Field("m_target", &DelegateBase::m_target).Private();
        klass.Field("prev", &DelegateBase::m_Previous).Private();
    }

    ostrac::Ref<ostrac::Object> m_target;
    // The chain combined before this entry; it runs first.
    ostrac::Ref<ostrac::MulticastDelegate> m_Previous;
    DelegateMethod m_Method;
    // Called with m_CallData, the target and the arguments. The data is the
    // method's function bytes, or the registered method itself for a call
    // through its argument array.
    AnyCall m_Call = nullptr;
    const void* m_CallData = nullptr;
};

namespace detail
{
// How an argument reaches a registered method's thunk: objects as pointers, values by address.
template <class A> void* ArgumentPointer(A& argument)
{
    using Slot = ostrac::ScriptSlot<std::remove_cvref_t<A>>;
    if constexpr (ostrac::ReferenceSlot<std::remove_cvref_t<A>>)
        return Slot::ToObject(argument);
    else
        return const_cast<std::remove_cvref_t<A>*>(&argument);
}

template <class T, class Parent>
ostrac::Class* BuildGenericClass(const char* imageFileName, const char* nameSpace, const char* name,
                                 std::span<ostrac::Class* const> arguments)
{
    return ostrac::CreateGenericInstance(ostrac::detail::MakeClassLayout<T, Parent, ostrac::ClassKind::kReference>(),
                                         imageFileName, nameSpace, name, arguments, &ostrac::detail::DescribeThunk<T>);
}
} // namespace detail

template <class Derived, class... Args> class TypedDelegate : public DelegateBase
{
public:
    template <class C> static ostrac::Ref<Derived> Create(C* target, void (C::*method)(Args...))
    {
        static_assert(std::is_base_of_v<ostrac::Object, C>, "a delegate's target is a script object");
        return Make(target, DelegateMethod::FromFunction(method, false), reinterpret_cast<AnyCall>(&CallMember<C>));
    }
    static ostrac::Ref<Derived> Create(void (*function)(Args...))
    {
        return Make(nullptr, DelegateMethod::FromFunction(function, true), reinterpret_cast<AnyCall>(&CallStatic));
    }
    // The runtime's delegate creation for a registered method. A method
    // taking exactly the action's arguments is called directly, as a member
    // function is; any other goes through its argument array.
    static ostrac::Ref<Derived> CreateDelegate(ostrac::Object* target, const ostrac::Method* method)
    {
        ostrac::Class* classes[] = {ostrac::ScriptSlot<std::remove_cvref_t<Args>>::GetClass()..., nullptr};
        return CreateDelegate(target, method, std::span<ostrac::Class* const>(classes, sizeof...(Args)));
    }
    // The same where the argument classes are known only at run time; the
    // caller passes only arguments of those classes.
    static ostrac::Ref<Derived> CreateDelegate(ostrac::Object* target, const ostrac::Method* method,
                                               std::span<ostrac::Class* const> parameterClasses)
    {
        CheckBinding(target, method, parameterClasses);
        if (auto direct = method->template GetDirectCall<Args...>())
            return Make(target, DelegateMethod(method), reinterpret_cast<AnyCall>(direct));
        return Make(target, DelegateMethod(method), reinterpret_cast<AnyCall>(&CallReflected));
    }

    // b's entries after a's; either may be null.
    static ostrac::Ref<Derived> Combine(const ostrac::Ref<Derived>& a, const ostrac::Ref<Derived>& b)
    {
        if (!a)
            return b;
        if (!b)
            return a;
        ostrac::Ref<Derived> previous = a;
        if (b->m_Previous)
            previous = Combine(a, ostrac::Ref<Derived>(static_cast<Derived*>(b->m_Previous.Get())));
        ostrac::Ref<Derived> entry = Make(b->m_target.Get(), b->m_Method, b->m_Call);
        entry->m_Previous = std::move(previous);
        return entry;
    }

    // a without the last of its entries that calls b's (last) target and
    // method; a itself when none does. Either may be null.
    static ostrac::Ref<Derived> Remove(const ostrac::Ref<Derived>& a, const ostrac::Ref<Derived>& b)
    {
        if (!a || !b)
            return a;
        ostrac::Ref<Derived> previous(static_cast<Derived*>(a->m_Previous.Get()));
        if (a->m_target == b->m_target && a->m_Method == b->m_Method)
            return previous;
        ostrac::Ref<Derived> shortened = Remove(previous, b);
        if (shortened == previous)
            return a;
        ostrac::Ref<Derived> entry = Make(a->m_target.Get(), a->m_Method, a->m_Call);
        entry->m_Previous = std::move(shortened);
        return entry;
    }

    void Invoke(Args... args) const
    {
        if (m_Previous)
            static_cast<const Derived*>(m_Previous.Get())->Invoke(args...);
        reinterpret_cast<CallFunction>(m_Call)(m_CallData, m_target.Get(), args...);
    }

private:
    // The shape of the runtime's direct call of a registered method.
    using CallFunction = ostrac::Method::DirectCall<Args...>;

    static ostrac::Ref<Derived> Make(ostrac::Object* target, const DelegateMethod& method, AnyCall call)
    {
        ostrac::Ref<Derived> delegate = ostrac::New<Derived>();
        delegate->m_target = target;
        delegate->m_Method = method;
        delegate->m_Call = call;
        delegate->m_CallData = call == reinterpret_cast<AnyCall>(&CallReflected)
                                   ? static_cast<const void*>(method.GetReflected())
                                   : delegate->m_Method.GetFunctionBytes();
        return delegate;
    }

    template <class C> static void CallMember(const void* function, ostrac::Object* target, Args... args)
    {
        if (target == nullptr)
            ostrac::Raise<ostrac::NullReferenceException>();
        (static_cast<C*>(target)->*DelegateMethod::FunctionFromBytes<void (C::*)(Args...)>(function))(args...);
    }
    static void CallStatic(const void* function, ostrac::Object*, Args... args)
    {
        DelegateMethod::FunctionFromBytes<void (*)(Args...)>(function)(args...);
    }
    static void CallReflected(const void* registered, ostrac::Object* target, Args... args)
    {
        const auto* method = static_cast<const ostrac::Method*>(registered);
        if (method->IsInstance() && target == nullptr)
            ostrac::Raise<ostrac::NullReferenceException>();
        void* arguments[] = {detail::ArgumentPointer(args)..., nullptr};
        method->GetThunk()(method->GetFunction(), target, arguments);
    }
};

// The event callback: no result, zero to four arguments.
template <class... Args> class MoxelAction : public TypedDelegate<MoxelAction<Args...>, Args...>
{
    static_assert(sizeof...(Args) <= 4, "actions take at most four arguments");

public:
    static ostrac::Class* BuildGenericClass() requires(sizeof...(Args) > 0)
    {
        static constexpr const char* kNames[] = {"MoxelAction", "MoxelAction`1", "MoxelAction`2", "MoxelAction`3",
                                                 "MoxelAction`4"};
        ostrac::Class* arguments[] = {ostrac::ScriptSlot<std::remove_cvref_t<Args>>::GetClass()...};
        return detail::BuildGenericClass<MoxelAction, ostrac::MulticastDelegate>(
            kEventsScope.assemblyFileName, kEventsScope.nameSpace, kNames[sizeof...(Args)], arguments);
    }
};
}  // namespace MoxelEngine::Events

template <class... Args>
requires(sizeof...(Args) > 0) struct ostrac::ClassDescription<MoxelEngine::Events::MoxelAction<Args...>>
{
    static void Describe(ClassBuilder<MoxelEngine::Events::MoxelAction<Args...>>& klass)
    {
        MoxelEngine::Events::DelegateBase::DescribeFields(klass);
    }
};
