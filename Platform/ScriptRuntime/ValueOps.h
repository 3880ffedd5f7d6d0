// How the runtime copies and destroys values of a value type (boxes, array
// elements, fields), made from the C++ struct registered for it.
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>

namespace ostrac
{
struct ValueOps
{
    size_t size;
    size_t alignment;
    void (*copyConstruct)(void* destination, const void* source);
    void (*copyAssign)(void* destination, const void* source);
    // Null when destroying the value has nothing to do.
    void (*destroy)(void* value);
};

template <class T>
const ValueOps* ValueOpsFor()
{
    static_assert(std::is_copy_constructible_v<T> && std::is_copy_assignable_v<T>, "value types are copyable");
    static_assert(alignof(T) <= 16, "values are stored 16-byte aligned at most");
    static const ValueOps ops = {
        sizeof(T),
        alignof(T),
        [](void* destination, const void* source) { ::new (destination) T(*static_cast<const T*>(source)); },
        [](void* destination, const void* source) { *static_cast<T*>(destination) = *static_cast<const T*>(source); },
        std::is_trivially_destructible_v<T> ? nullptr : +[](void* value) { static_cast<T*>(value)->~T(); },
    };
    return &ops;
}

} // namespace ostrac
