// Making script objects: ostrac::New<T>(...) constructs a C++ script class
// in runtime memory. The memory carries a hidden prefix (reference count,
// lifetime state, weak-reference control, registry place) in front of the
// object header.
#pragma once

#include <new>
#include <utility>

#include "Platform/ScriptRuntime/ClassOf.h"
#include "Platform/ScriptRuntime/Ref.h"

namespace ostrac
{
namespace detail
{
// Zeroed memory of `size` bytes for an object of the class, its reference
// count 1, the class marked as under construction on this thread. Null
// (logged) for an abstract class or when memory runs out.
void* BeginObjectConstruction(Class* klass, size_t size);
// Checks that the object of the class starts at its memory (script base
// class first); otherwise destroys it and returns null (logged).
Object* EndObjectConstruction(Class* klass, void* memory, Object* object);
// Releases the memory of an object whose constructor threw.
void AbandonObjectConstruction(Class* klass, void* memory) noexcept;
} // namespace detail

template <class T, class... Args>
Ref<T> New(Args&&... args)
{
    Class* klass = ClassOf<T>();
    void* memory = detail::BeginObjectConstruction(klass, sizeof(T));
    if (memory == nullptr)
        return nullptr;
    T* object;
    try
    {
        object = ::new (memory) T(std::forward<Args>(args)...);
    }
    catch (...)
    {
        detail::AbandonObjectConstruction(klass, memory);
        throw;
    }
    return Ref<T>::Adopt(static_cast<T*>(detail::EndObjectConstruction(klass, memory, object)));
}

} // namespace ostrac
