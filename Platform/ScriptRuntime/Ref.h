// Ref<T>: a counted reference to a script object. Exactly one pointer wide
// (null is all zero bits), so a Ref field is also the object's reference slot
// that the engine reads and writes through the runtime.
#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>

#include "Platform/ScriptRuntime/Object.h"

namespace ostrac
{
template <class T>
class Ref
{
public:
    Ref() noexcept = default;
    Ref(std::nullptr_t) noexcept {}
    Ref(T* object) noexcept : m_Object(object) { Retain(); }
    Ref(const Ref& other) noexcept : m_Object(other.m_Object) { Retain(); }
    Ref(Ref&& other) noexcept : m_Object(std::exchange(other.m_Object, nullptr)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) noexcept : m_Object(other.Get())
    {
        Retain();
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(Ref<U>&& other) noexcept : m_Object(other.Detach())
    {
    }
    ~Ref()
    {
        static_assert(std::is_base_of_v<Object, T>, "Ref holds script objects only");
        ReleaseHeld();
    }

    Ref& operator=(const Ref& other) noexcept
    {
        Ref(other).Swap(*this);
        return *this;
    }
    Ref& operator=(Ref&& other) noexcept
    {
        Ref(std::move(other)).Swap(*this);
        return *this;
    }
    Ref& operator=(std::nullptr_t) noexcept
    {
        Ref().Swap(*this);
        return *this;
    }

    // Takes over a reference the caller already owns (a new object's first one).
    static Ref Adopt(T* object) noexcept
    {
        Ref result;
        result.m_Object = object;
        return result;
    }
    // Gives up the reference without releasing it.
    T* Detach() noexcept { return std::exchange(m_Object, nullptr); }

    T* Get() const noexcept { return m_Object; }
    T* operator->() const noexcept { return m_Object; }
    T& operator*() const noexcept { return *m_Object; }
    explicit operator bool() const noexcept { return m_Object != nullptr; }

    void Swap(Ref& other) noexcept { std::swap(m_Object, other.m_Object); }

private:
    void Retain() const noexcept
    {
        if (m_Object != nullptr)
            RetainObject(m_Object);
    }
    void ReleaseHeld() noexcept
    {
        if (m_Object != nullptr)
            ReleaseObject(std::exchange(m_Object, nullptr));
    }

    T* m_Object = nullptr;
};

template <class T, class U>
bool operator==(const Ref<T>& a, const Ref<U>& b) noexcept
{
    return a.Get() == b.Get();
}
template <class T>
bool operator==(const Ref<T>& a, std::nullptr_t) noexcept
{
    return a.Get() == nullptr;
}

static_assert(sizeof(Ref<Object>) == sizeof(void*), "a reference slot is one pointer");

} // namespace ostrac
