// IEventSystemHandler: the base of every handler interface of the event
// system, and the seventeen handler interfaces (EventKinds.h). A component
// handles an event by deriving from the event's handler interface in C++
// and declaring it on its script class (klass.Implements<I>()); event
// functions take the handler as the interface pointer.
#pragma once

#include <type_traits>

#include "Platform/ScriptRuntime/Object.h"
#include "Platform/ScriptRuntime/ScriptSlot.h"

namespace MoxelEngine::EventSystems
{
class BaseEventData;
class PointerEventData;
class AxisEventData;

struct IEventSystemHandler
{
    virtual ~IEventSystemHandler() = default;
};

#define MOXEL_EVENT_KIND(Interface, Method, Record, Property, Field)                                                   \
    struct Interface : IEventSystemHandler                                                                             \
    {                                                                                                                  \
        virtual void Method(Record* eventData) = 0;                                                                    \
    };
#include "Managed/EngineUI/EventSystems/EventKinds.h"
#undef MOXEL_EVENT_KIND
} // namespace MoxelEngine::EventSystems

// A handler interface pointer as a script reference: the object that implements it.
template <class X>
struct ostrac::ScriptSlot<X*, std::enable_if_t<std::is_base_of_v<MoxelEngine::EventSystems::IEventSystemHandler, X> &&
                                               !std::is_base_of_v<ostrac::Object, X>>>
{
    static constexpr bool kIsReference = true;
    static Class* GetClass() { return ClassOf<X>(); }
    static Object* ToObject(X* value) { return dynamic_cast<Object*>(value); }
    static X* FromObject(Object* object) { return dynamic_cast<X*>(object); }
};
