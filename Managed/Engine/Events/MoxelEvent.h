// MoxelEvent of zero to four arguments: listeners are MoxelActions of the
// same arguments; stored calls bind to methods taking exactly them.
#pragma once

#include <utility>

#include "Managed/Engine/Events/InvokableCall.h"
#include "Managed/Engine/Events/MoxelEventBase.h"

namespace MoxelEngine::Events
{
template <class... Args> class MoxelEvent : public MoxelEventBase
{
public:
    using Action = MoxelAction<Args...>;

    MoxelEvent() : m_InvokeArray(ArgumentArray::Create(static_cast<int32_t>(sizeof...(Args)))) {}

    // Adding an action twice makes it run twice.
    void AddListener(ostrac::Ref<Action> call) { AddCall(GetDelegate(std::move(call))); }
    // Removes every runtime listener with the action's target and method.
    void RemoveListener(const ostrac::Ref<Action>& call)
    {
        if (!call)
            ostrac::Raise<ostrac::NullReferenceException>();
        MoxelEventBase::RemoveListener(call->GetTarget(), call->GetMethod());
    }

    void Invoke(Args... args)
    {
        // The argument array is reused, except by an invocation started from
        // a listener: the outer invocation's later listeners keep their arguments.
        ArgumentArray nested;
        if (m_Invoking != 0)
            nested = ArgumentArray::Create(sizeof...(Args));
        const ArgumentArray& arguments = m_Invoking == 0 ? m_InvokeArray : nested;
        [[maybe_unused]] int32_t index = 0;
        (detail::StoreArgument(arguments, index++, args), ...);
        ++m_Invoking;
        struct Leave
        {
            int32_t& depth;
            ~Leave() { --depth; }
        } leave{m_Invoking};
        // A listener of exactly the event's arguments takes them as they are:
        // the array holds the same values, of the types it checks for.
        ostrac::Class* direct = ostrac::ClassOf<InvokableCall<Args...>>();
        InvokeEach([&](BaseInvokableCall& call) {
            if (call.GetClass() == direct)
                static_cast<InvokableCall<Args...>&>(call).InvokeDirect(args...);
            else
                call.Invoke(arguments);
        });
    }

    static ostrac::Ref<BaseInvokableCall> GetDelegate(ostrac::Ref<Action> action)
    {
        return ostrac::New<InvokableCall<Args...>>(std::move(action));
    }
    ostrac::Ref<BaseInvokableCall> GetDelegate(ostrac::Object* target, const ostrac::Method* theFunction) override
    {
        return ostrac::New<InvokableCall<Args...>>(target, theFunction);
    }

    static ostrac::Class* BuildGenericClass() requires(sizeof...(Args) > 0)
    {
        static constexpr const char* kNames[] = {"MoxelEvent", "MoxelEvent`1", "MoxelEvent`2", "MoxelEvent`3",
                                                 "MoxelEvent`4"};
        ostrac::Class* arguments[] = {ostrac::ScriptSlot<std::remove_cvref_t<Args>>::GetClass()...};
        return detail::BuildGenericClass<MoxelEvent, MoxelEventBase>(
            kEventsScope.assemblyFileName, kEventsScope.nameSpace, kNames[sizeof...(Args)], arguments);
    }

    ArgumentArray m_InvokeArray;

protected:
    const ostrac::Method* FindMethod_Impl(ostrac::String* name, ostrac::Object* targetObj) override
    {
        ostrac::Class* types[] = {ostrac::ScriptSlot<std::remove_cvref_t<Args>>::GetClass()..., nullptr};
        return GetValidMethodInfo(targetObj, name, std::span<ostrac::Class* const>(types, sizeof...(Args)));
    }

private:
    int32_t m_Invoking = 0;
};
} // namespace MoxelEngine::Events

template <class... Args>
requires(sizeof...(Args) > 0) struct ostrac::ClassDescription<MoxelEngine::Events::MoxelEvent<Args...>>
{
    static void Describe(ClassBuilder<MoxelEngine::Events::MoxelEvent<Args...>>& klass)
    {
        klass.Field("m_InvokeArray", &MoxelEngine::Events::MoxelEvent<Args...>::m_InvokeArray)
            .Private()
            .NotSerialized();
    }
};
