// Type-tested casts of script references, as script code writes (T)x: null
// stays null, an object of another class raises System.InvalidCastException.
#pragma once

#include <type_traits>

#include "Platform/ScriptRuntime/Class.h"
#include "Platform/ScriptRuntime/ClassOf.h"
#include "Platform/ScriptRuntime/Exception.h"
#include "Platform/ScriptRuntime/Ref.h"

namespace ostrac
{
// Whether the object's class is T's script class or derives from it; false for null.
template <class T>
bool IsInstanceOf(const Object* object)
{
    return object != nullptr && object->GetClass()->IsSubclassOf(ClassOf<T>());
}

namespace detail
{
// Script classes are registered with their C++ bases as parents, so an
// object of T's script class or a subclass is a T in C++ as well. Null
// stays null; an object of another class raises.
template <class T> T* CastTarget(Object* object)
{
    static_assert(std::is_base_of_v<Object, T>, "casts are between script reference classes");
    if (object != nullptr && !IsInstanceOf<T>(object))
        Raise<InvalidCastException>("Specified cast is not valid.");
    return static_cast<T*>(object);
}
}  // namespace detail

template <class T> Ref<T> CastTo(Object* object) { return Ref<T>(detail::CastTarget<T>(object)); }

template <class T, class U>
Ref<T> CastTo(const Ref<U>& object)
{
    return CastTo<T>(static_cast<Object*>(object.Get()));
}

// A reference given up by the caller (a call's result) is handed on, not
// counted again.
template <class T, class U> Ref<T> CastTo(Ref<U>&& object)
{
    T* target = detail::CastTarget<T>(object.Get());
    object.Detach();
    return Ref<T>::Adopt(target);
}

// "as T": null for an object of another class.
template <class T>
Ref<T> As(Object* object)
{
    return IsInstanceOf<T>(object) ? Ref<T>(static_cast<T*>(object)) : nullptr;
}
} // namespace ostrac
