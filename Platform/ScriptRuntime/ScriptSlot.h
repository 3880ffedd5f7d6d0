// ScriptSlot<M>: how a C++ type stands for a script type when it is a field,
// a parameter or a return value. Values (primitives, structs, enums) map to
// their registered class; reference slots (Ref<X>, borrowed X*, Array<E>,
// Enumerator) are one counted object pointer and map to the object's class.
#pragma once

#include <type_traits>

#include "Platform/ScriptRuntime/ClassOf.h"
#include "Platform/ScriptRuntime/Ref.h"

namespace ostrac
{
template <class M, class = void>
struct ScriptSlot
{
    static constexpr bool kIsReference = false;
    static Class* GetClass() { return ClassOf<M>(); }
};

template <class X>
struct ScriptSlot<Ref<X>>
{
    static constexpr bool kIsReference = true;
    static Class* GetClass() { return ClassOf<X>(); }
    static Object* ToObject(const Ref<X>& value) { return value.Get(); }
    static Ref<X> FromObject(Object* object) { return Ref<X>(static_cast<X*>(object)); }
};

// Borrowed object pointers, for parameters and results only (fields hold Ref).
template <class X>
struct ScriptSlot<X*, std::enable_if_t<std::is_base_of_v<Object, X>>>
{
    static constexpr bool kIsReference = true;
    static Class* GetClass() { return ClassOf<X>(); }
    static Object* ToObject(X* value) { return value; }
    static X* FromObject(Object* object) { return static_cast<X*>(object); }
};

template <class M>
concept ReferenceSlot = ScriptSlot<M>::kIsReference;

} // namespace ostrac
