// Coroutines. A script method written as a C++20 coroutine that returns
// Enumerator is an iterator, the engine's coroutine: it steps it through the
// enumerator interface (MoveNext, then Current) like every enumerator.
// co_yield hands the engine what to wait for (nullptr: the next frame, a
// wait object, another coroutine); co_return, or running off the end, ends it.
//
//   ostrac::Enumerator Spinner::Blink()
//   {
//       co_yield WaitForSeconds::Create(0.5f);
//       label = ostrac::String::Create("on");
//   }
//
// The body does not start until the first MoveNext. A member coroutine keeps
// its object alive while the iterator lives; parameters are copied into the
// coroutine, so take them by value.
#pragma once

#include <concepts>
#include <coroutine>
#include <cstddef>
#include <exception>
#include <type_traits>

#include "Platform/ScriptRuntime/Ref.h"
#include "Platform/ScriptRuntime/RegistrationAccess.h"
#include "Platform/ScriptRuntime/ScriptSlot.h"

namespace ostrac
{
// System.Collections.IEnumerator and System.IDisposable.
struct IEnumerator
{
};
struct IDisposable
{
};

class Iterator;

class Enumerator
{
public:
    class promise_type
    {
    public:
        promise_type() = default;
        // g++ 12 deduces Self as a reference type here, hence remove_reference.
        template <class Self, class... Parameters>
        requires std::derived_from<std::remove_reference_t<Self>, Object>
        explicit promise_type(Self& self, Parameters&...) : m_Owner(&self) {}

        Enumerator get_return_object();
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        std::suspend_always yield_value(Ref<Object> value) noexcept
        {
            m_Current = std::move(value);
            return {};
        }
        std::suspend_always yield_value(const Enumerator& value) noexcept { return yield_value(value.m_Object); }
        std::suspend_always yield_value(std::nullptr_t) noexcept { return yield_value(Ref<Object>()); }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { m_Exception = std::current_exception(); }

        // Coroutine frames live in script memory.
        static void* operator new(size_t size);
        static void operator delete(void* frame, size_t size) noexcept;

    private:
        friend class Iterator;

        Ref<Object> m_Owner;
        Ref<Object> m_Current;
        std::exception_ptr m_Exception;
    };

    Enumerator() = default;
    Enumerator(std::nullptr_t) {}
    // Any object that implements IEnumerator; null otherwise.
    static Enumerator FromObject(Object* object);

    Object* GetObject() const { return m_Object.Get(); }
    explicit operator bool() const { return static_cast<bool>(m_Object); }

private:
    explicit Enumerator(Ref<Object> object) : m_Object(std::move(object)) {}

    Ref<Object> m_Object;
};

// The enumerator object behind a coroutine.
class Iterator : public Object
{
public:
    ~Iterator() override;

    // Runs the body to its next co_yield; false once it has ended. An
    // exception the body threw is thrown on (the iterator has then ended).
    bool MoveNext();
    // What the body last yielded; null before the first step and after the end.
    Ref<Object> get_Current();
    // Ends the coroutine without running the rest of its body.
    void Dispose();

private:
    OSTRAC_REGISTRATION_ACCESS;
    friend class Enumerator::promise_type;
    using Handle = std::coroutine_handle<Enumerator::promise_type>;

    Handle m_Coroutine;
    bool m_Running = false;
    // The object of a member coroutine, as a field so the liveness walk sees it.
    Ref<Object> m_Owner;
};

template <>
struct ScriptSlot<Enumerator>
{
    static constexpr bool kIsReference = true;
    static Class* GetClass() { return ClassOf<IEnumerator>(); }
    static Object* ToObject(const Enumerator& value) { return value.GetObject(); }
    static Enumerator FromObject(Object* object) { return Enumerator::FromObject(object); }
};

} // namespace ostrac
