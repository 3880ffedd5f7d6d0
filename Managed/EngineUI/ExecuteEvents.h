// The event system's typed handler call: ExecuteEvents.EventFunction over a
// handler type, a delegate taking the handler and the event's data. Its
// event data base, BaseEventData, stands here in its least form until the
// UI library's event system is built.
#pragma once

#include "Managed/Engine/Events/MoxelAction.h"
#include "Managed/EngineUI/EngineUIAssembly.h"

namespace MoxelEngine::EventSystems
{
class BaseEventData : public ostrac::Object
{
};

class ExecuteEvents
{
public:
    template <class T1> class EventFunction : public Events::TypedDelegate<EventFunction<T1>, T1, BaseEventData*>
    {
    public:
        static ostrac::Class* BuildGenericClass()
        {
            ostrac::Class* arguments[] = {ostrac::ScriptSlot<T1>::GetClass()};
            return Events::detail::BuildGenericClass<EventFunction, ostrac::MulticastDelegate>(
                UI::kUIAssemblyFileName, UI::kEventSystemsNamespace, "ExecuteEvents/EventFunction`1", arguments);
        }
    };
};
} // namespace MoxelEngine::EventSystems

template <class T1> struct ostrac::ClassDescription<MoxelEngine::EventSystems::ExecuteEvents::EventFunction<T1>>
{
    static void Describe(ClassBuilder<MoxelEngine::EventSystems::ExecuteEvents::EventFunction<T1>>& klass)
    {
        MoxelEngine::Events::DelegateBase::DescribeFields(klass);
    }
};
