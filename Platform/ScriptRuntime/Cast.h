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

// Script classes are registered with their C++ bases as parents, so an
// object of T's script class or a subclass is a T in C++ as well.
template <class T>
Ref<T> CastTo(Object* object)
{
    static_assert(std::is_base_of_v<Object, T>, "casts are between script reference classes");
    if (object == nullptr)
        return nullptr;
    if (!IsInstanceOf<T>(object))
        Raise<InvalidCastException>("Specified cast is not valid.");
    return Ref<T>(static_cast<T*>(object));
}

template <class T, class U>
Ref<T> CastTo(const Ref<U>& object)
{
    return CastTo<T>(static_cast<Object*>(object.Get()));
}

// "as T": null for an object of another class.
template <class T>
Ref<T> As(Object* object)
{
    return IsInstanceOf<T>(object) ? Ref<T>(static_cast<T*>(object)) : nullptr;
}
} // namespace ostrac
