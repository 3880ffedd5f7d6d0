// Internal calls: the engine functions script code reaches by full managed
// name, "MoxelEngine.Transform::INTERNAL_set_rotation(MoxelEngine.Quaternion&)".
// The engine registers each function under its name (with or without the
// parameter list) before script code runs; a call site resolves its name on
// its first call (the full name, then the text before "(") and keeps the
// function. A name nobody registered is never called: the call raises
// System.MissingMethodException.
#pragma once

#include <atomic>
#include <utility>

namespace ostrac
{
namespace detail
{
// One address per C++ function type, so that a call site never calls a
// function that was registered with another signature.
template <class Signature>
struct SignatureTag
{
    static constexpr char kTag = 0;
};
using SignatureId = const void*;
using AnyFunction = void (*)();

void RegisterInternalCall(const char* name, AnyFunction function, SignatureId signature);
// Null (logged) when neither the name nor its text before "(" is registered
// with this signature.
AnyFunction ResolveInternalCall(const char* name, SignatureId signature);
[[noreturn]] void RaiseMissingInternalCall(const char* name);
} // namespace detail

// Registers the function under the name; a second registration replaces the first.
template <class R, class... A>
void RegisterInternalCall(const char* name, R (*function)(A...))
{
    detail::RegisterInternalCall(name, reinterpret_cast<detail::AnyFunction>(function),
                                 &detail::SignatureTag<R(A...)>::kTag);
}

// For the checks that every binding is in place: whether a call site of
// this name would find a function of any signature, and every name
// registered so far.
bool IsInternalCallRegistered(const char* name);
void ForEachInternalCall(void (*visit)(const char* name, void* context), void* context);

// Runtime-internal: forgets every registration (runtime clean-up).
void ClearInternalCalls();

// A call site, usually a function-local static in the script method that
// makes the call.
template <class Signature>
class InternalCall;

template <class R, class... A>
class InternalCall<R(A...)>
{
public:
    explicit constexpr InternalCall(const char* name) : m_Name(name) {}

    R operator()(A... arguments)
    {
        Function function = m_Function.load(std::memory_order_acquire);
        if (function == nullptr)
            function = Resolve();
        return function(std::forward<A>(arguments)...);
    }

private:
    using Function = R (*)(A...);

    Function Resolve()
    {
        detail::AnyFunction found = detail::ResolveInternalCall(m_Name, &detail::SignatureTag<R(A...)>::kTag);
        if (found == nullptr)
            detail::RaiseMissingInternalCall(m_Name);
        Function function = reinterpret_cast<Function>(found);
        m_Function.store(function, std::memory_order_release);
        return function;
    }

    const char* m_Name;
    std::atomic<Function> m_Function{nullptr};
};

} // namespace ostrac
