// IEventSystemHandler: the base of every handler interface of the event
// system. A component handles an event by deriving from the event's handler
// interface in C++ and declaring it on its script class; event functions
// take the handler as the interface pointer.
#pragma once

#include <type_traits>

#include "Platform/ScriptRuntime/Object.h"
#include "Platform/ScriptRuntime/ScriptSlot.h"

namespace MoxelEngine::EventSystems
{
struct IEventSystemHandler
{
    virtual ~IEventSystemHandler() = default;
};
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
