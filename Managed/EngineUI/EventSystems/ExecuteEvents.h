// ExecuteEvents: the event system's dispatch. It finds the components of a
// game object that handle an event (those implementing its handler
// interface, enabled when they are behaviours) and calls an event function
// on each; the hierarchy forms walk from an object towards the root. One
// ready-made event function per event kind (EventKinds.h) checks the
// record's kind and calls the handler's method.
// Handler and transform lists come from pools, one per call, and go back
// to them however the call ends, so dispatches nested inside a handler
// keep their own lists.
#pragma once

#include <type_traits>

#include "Managed/Engine/Behaviour.h"
#include "Managed/Engine/Debug.h"
#include "Managed/Engine/Events/MoxelAction.h"
#include "Managed/Engine/GameObject.h"
#include "Managed/Engine/MoxelString.h"
#include "Managed/Engine/Transform.h"
#include "Managed/EngineUI/ComponentListPool.h"
#include "Managed/EngineUI/EngineUIAssembly.h"
#include "Managed/EngineUI/EventSystems/BaseEventData.h"
#include "Managed/EngineUI/EventSystems/IEventSystemHandler.h"
#include "Platform/ScriptRuntime/Type.h"

namespace MoxelEngine::EventSystems
{
class ExecuteEvents : public ostrac::Object
{
public:
    // Calls the handler with the event's data.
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

    // The handlers found on one object (components implementing the interface).
    using HandlerList = ComponentList<Component>;
    using TransformList = ComponentList<Transform>;

    // Calls the function on every handler of T on the target, in component
    // order; a handler (or its conversion) that throws is logged and the
    // next one still runs. True when the target had handlers.
    template <class T>
    static bool Execute(GameObject* target, BaseEventData* eventData, EventFunction<T*>* functor)
    {
        UI::PooledObject<HandlerList> handlers(HandlerListPool());
        GetEventList<T>(target, handlers.Get());
        for (int32_t i = 0; i < handlers->Count(); ++i)
        {
            // A script class declares an interface only with its C++ class
            // deriving from it, so the conversion cannot fail.
            T* handler = dynamic_cast<T*>(static_cast<ostrac::Object*>((*handlers)[i].Get()));
            ostrac::Ref<ostrac::Exception> raised;
            ostrac::CallScript(
                [&] {
                    functor->Invoke(handler, eventData);
                    return 0;
                },
                &raised);
            if (raised)
                Debug::LogException(raised.Get());
        }
        return handlers->Count() > 0;
    }

    // Execute on root, then on each ancestor, up to the first that had
    // handlers of T: that object, or null.
    template <class T>
    static ostrac::Ref<GameObject> ExecuteHierarchy(GameObject* root, BaseEventData* eventData,
                                                    EventFunction<T*>* callbackFunction)
    {
        UI::PooledObject<TransformList> chain(TransformListPool());
        GetEventChain(root, chain.Get());
        for (int32_t i = 0; i < chain->Count(); ++i)
        {
            ostrac::Ref<GameObject> gameObject = (*chain)[i]->gameObject();
            if (Execute<T>(gameObject.Get(), eventData, callbackFunction))
                return gameObject;
        }
        return nullptr;
    }

    // Whether the object has an enabled handler of T.
    template <class T> static bool CanHandleEvent(GameObject* go)
    {
        UI::PooledObject<HandlerList> handlers(HandlerListPool());
        GetEventList<T>(go, handlers.Get());
        return handlers->Count() != 0;
    }

    // The first of root and its ancestors that can handle T; null when none can.
    template <class T> static ostrac::Ref<GameObject> GetEventHandler(GameObject* root)
    {
        if (root == nullptr)
            return nullptr;
        for (ostrac::Ref<Transform> t = root->transform(); !MoxelEngine::Object::EqualsNull(t.Get()); t = t->parent())
        {
            ostrac::Ref<GameObject> gameObject = t->gameObject();
            if (CanHandleEvent<T>(gameObject.Get()))
                return gameObject;
        }
        return nullptr;
    }

    // The data as the event's own kind; data of another kind raises the
    // argument exception naming both, null the null-reference exception.
    template <class T> static T* ValidateEventData(BaseEventData* data)
    {
        static_assert(std::is_base_of_v<BaseEventData, T>, "event data derive from BaseEventData");
        if (data == nullptr)
            ostrac::Raise<ostrac::NullReferenceException>();
        if (!ostrac::IsInstanceOf<T>(data))
            RaiseInvalidEventData(data, ostrac::ClassOf<T>());
        return static_cast<T*>(data);
    }

#define MOXEL_EVENT_KIND(Interface, Method, Record, Property, Field)                                                   \
    static void Execute(Interface* handler, BaseEventData* eventData)                                                  \
    {                                                                                                                  \
        handler->Method(AsRecord<Record>(eventData));                                                                  \
    }                                                                                                                  \
    static EventFunction<Interface*>* Property()                                                                       \
    {                                                                                                                  \
        if (!Field)                                                                                                    \
            Field = EventFunction<Interface*>::Create(static_cast<void (*)(Interface*, BaseEventData*)>(&Execute));    \
        return Field.Get();                                                                                            \
    }                                                                                                                  \
    static inline ostrac::Ref<EventFunction<Interface*>> Field;
#include "Managed/EngineUI/EventSystems/EventKinds.h"
#undef MOXEL_EVENT_KIND

    // Empties the chain, then adds root's transform and each ancestor's up
    // to the scene root.
    static void GetEventChain(GameObject* root, TransformList* eventChain);

    // The pools of handler lists and of event-chain lists, made on first use.
    static UI::ObjectPool<HandlerList>& HandlerListPool();
    static UI::ObjectPool<TransformList>& TransformListPool();

    static inline ostrac::Ref<UI::ObjectPool<HandlerList>> s_HandlerListPool;
    static inline ostrac::Ref<UI::ObjectPool<TransformList>> s_InternalTransformListPool;

private:
    // Adds go's components that should receive T, in component order;
    // nothing for a missing or inactive object. A null list raises.
    template <class T> static void GetEventList(GameObject* go, HandlerList* results)
    {
        if (results == nullptr)
            ostrac::Raise<ostrac::ArgumentException>("Results array is null");
        if (MoxelEngine::Object::EqualsNull(go) || !go->activeInHierarchy())
            return;
        UI::PooledObject<UI::ComponentListPool::List> components(UI::ComponentListPool::Pool());
        go->GetComponents<Component>(ostrac::Ref<UI::ComponentListPool::List>(components.Get()));
        for (int32_t i = 0; i < components->Count(); ++i)
        {
            Component* component = (*components)[i].Get();
            if (ShouldSendToComponent<T>(component))
                results->Add(ostrac::Ref<Component>(component));
        }
    }

    // A component of T that is no behaviour, or an enabled behaviour on an
    // active object.
    template <class T> static bool ShouldSendToComponent(Component* component)
    {
        if (!ostrac::IsInstanceOf<T>(component))
            return false;
        Behaviour* behaviour = ostrac::As<Behaviour>(component).Get();
        if (MoxelEngine::Object::EqualsNull(behaviour))
            return true;
        return behaviour->enabled() && behaviour->isActiveAndEnabled();
    }

    // The kinds that take the base record get it unchanged; the others validate it.
    template <class Record>
    static Record* AsRecord(BaseEventData* data)
    {
        if constexpr (std::is_same_v<Record, BaseEventData>)
            return data;
        else
            return ValidateEventData<Record>(data);
    }

    [[noreturn]] static void RaiseInvalidEventData(BaseEventData* data, ostrac::Class* expected);
};
} // namespace MoxelEngine::EventSystems

template <class T1> struct ostrac::ClassDescription<MoxelEngine::EventSystems::ExecuteEvents::EventFunction<T1>>
{
    static void Describe(ClassBuilder<MoxelEngine::EventSystems::ExecuteEvents::EventFunction<T1>>& klass)
    {
        MoxelEngine::Events::DelegateBase::DescribeFields(klass);
    }
};
