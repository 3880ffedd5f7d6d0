// InvokableCall: the listener that calls a MoxelAction of zero to four
// arguments; CachedInvokableCall: one that always passes the argument it
// stored when it was made.
#pragma once

#include <utility>

#include "Managed/Engine/Events/BaseInvokableCall.h"

namespace MoxelEngine::Events
{
template <class... Args> class InvokableCall : public BaseInvokableCall
{
public:
    using Action = MoxelAction<Args...>;

    // Bound to a registered method on the target (the base's checks first).
    InvokableCall(ostrac::Object* target, const ostrac::Method* theFunction) : BaseInvokableCall(target, theFunction)
    {
        Delegate = Action::Combine(Delegate, Action::CreateDelegate(target, theFunction));
    }
    explicit InvokableCall(ostrac::Ref<Action> action) { Delegate = Action::Combine(Delegate, action); }

    // The argument-free call ignores the array; the others check its size
    // and every argument's type before anything runs.
    void Invoke(const ArgumentArray& args) override
    {
        if constexpr (sizeof...(Args) == 0)
        {
            (void)args;
            InvokeDirect();
        }
        else
        {
            InvokeWith(args, std::index_sequence_for<Args...>{});
        }
    }
    // The call with arguments already of the listener's types, which need
    // no checks (an event's own invocation).
    void InvokeDirect(Args... args)
    {
        if (AllowInvoke(Delegate.Get()))
            Delegate->Invoke(args...);
    }

    bool Find(ostrac::Object* targetObj, const DelegateMethod& method) const override
    {
        if (!Delegate)
            ostrac::Raise<ostrac::NullReferenceException>();
        return Delegate->GetTarget() == targetObj && Delegate->GetMethod() == method;
    }

    static ostrac::Class* BuildGenericClass() requires(sizeof...(Args) > 0)
    {
        static constexpr const char* kNames[] = {"InvokableCall", "InvokableCall`1", "InvokableCall`2",
                                                 "InvokableCall`3", "InvokableCall`4"};
        ostrac::Class* arguments[] = {ostrac::ScriptSlot<std::remove_cvref_t<Args>>::GetClass()...};
        return detail::BuildGenericClass<InvokableCall, BaseInvokableCall>(
            kEventsScope.assemblyFileName, kEventsScope.nameSpace, kNames[sizeof...(Args)], arguments);
    }

    ostrac::Ref<Action> Delegate;

protected:
    // Bound where the argument classes are known only at run time.
    InvokableCall(ostrac::Object* target, const ostrac::Method* theFunction,
                  std::span<ostrac::Class* const> parameterClasses)
        : BaseInvokableCall(target, theFunction)
    {
        Delegate = Action::Combine(Delegate, Action::CreateDelegate(target, theFunction, parameterClasses));
    }

private:
    template <size_t... I> void InvokeWith(const ArgumentArray& args, std::index_sequence<I...>)
    {
        ThrowOnInvalidSize(args, static_cast<int32_t>(sizeof...(Args)));
        (ThrowOnInvalidArg<Args>(args[static_cast<int32_t>(I)].Get()), ...);
        InvokeDirect(detail::ArgumentAs<Args>(args[static_cast<int32_t>(I)].Get())...);
    }
};

template <class T> class CachedInvokableCall : public InvokableCall<T>
{
public:
    CachedInvokableCall(ostrac::Object* target, const ostrac::Method* theFunction, const T& argument)
        : InvokableCall<T>(target, theFunction)
    {
        Store(argument);
    }
    // Over an argument class known only at run time (an object argument of
    // a stored call); the argument is null or of that class.
    CachedInvokableCall(ostrac::Object* target, const ostrac::Method* theFunction, const T& argument,
                        ostrac::Class* argumentClass)
        : InvokableCall<T>(target, theFunction, std::span<ostrac::Class* const>(&argumentClass, 1))
    {
        Store(argument);
    }

    void Invoke(const ArgumentArray&) override { InvokableCall<T>::Invoke(m_Arg1); }

    static ostrac::Class* BuildGenericClass()
    {
        ostrac::Class* arguments[] = {ostrac::ScriptSlot<std::remove_cvref_t<T>>::GetClass()};
        return detail::BuildGenericClass<CachedInvokableCall, InvokableCall<T>>(
            kEventsScope.assemblyFileName, kEventsScope.nameSpace, "CachedInvokableCall`1", arguments);
    }

    ArgumentArray m_Arg1;

private:
    // Boxed once, here, not at every invocation.
    void Store(const T& argument)
    {
        m_Arg1 = ArgumentArray::Create(1);
        m_Arg1[0] = detail::ArgumentObject(argument);
    }
};
} // namespace MoxelEngine::Events

template <class... Args>
requires(sizeof...(Args) > 0) struct ostrac::ClassDescription<MoxelEngine::Events::InvokableCall<Args...>>
{
    static void Describe(ClassBuilder<MoxelEngine::Events::InvokableCall<Args...>>& klass)
    {
        klass.Field("Delegate", &MoxelEngine::Events::InvokableCall<Args...>::Delegate).Private();
    }
};

template <class T> struct ostrac::ClassDescription<MoxelEngine::Events::CachedInvokableCall<T>>
{
    static void Describe(ClassBuilder<MoxelEngine::Events::CachedInvokableCall<T>>& klass)
    {
        klass.Field("m_Arg1", &MoxelEngine::Events::CachedInvokableCall<T>::m_Arg1).Private();
    }
};
