// Internal calls: the engine functions script code reaches by full managed
// name, "MoxelEngine.Transform::INTERNAL_set_rotation(MoxelEngine.Quaternion&)".
// The engine registers each function under its name (with or without the
// parameter list) before script code runs; a call site resolves its name on
// its first call (the full name, then the text before "(") and keeps the
// function. A name nobody registered is never called: the call raises
// System.MissingMethodException.
//
// Each call of the scripting API is declared once, as a DeclaredCall at
// namespace scope holding its full name and C++ signature; the script code
// that makes the call and the binding that answers it both name that
// declaration, so the compiler checks that both sides agree, and the
// declarations can be walked to check each one finds its binding.
#pragma once

#include <atomic>
#include <string_view>
#include <type_traits>
#include <utility>

namespace ostrac
{
// The script objects a call's signature may name, so a header declaring
// calls needs no more than this one.
class Object;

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

void RegisterInternalCall(std::string_view name, AnyFunction function, SignatureId signature);
// Null (logged) when neither the name nor its text before "(" is registered
// with this signature.
AnyFunction ResolveInternalCall(const char* name, SignatureId signature);
[[noreturn]] void RaiseMissingInternalCall(const char* name);
} // namespace detail

// Registers the function under the name; a second registration replaces the first.
template <class R, class... A>
void RegisterInternalCall(std::string_view name, R (*function)(A...))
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

// The part of a declared call that the walk over all declarations reads.
class DeclaredCallBase
{
public:
    DeclaredCallBase(const DeclaredCallBase&) = delete;
    DeclaredCallBase& operator=(const DeclaredCallBase&) = delete;

    const char* FullName() const { return m_FullName; }
    // The registered form: the full name without its parameter list.
    std::string_view BareName() const;
    // Whether a call by the full name finds (by either form) a function
    // registered with this declaration's signature.
    bool FindsBinding() const;

    // Every declaration of the program, in no particular order. Complete
    // once static initialisation is over, so before main runs.
    static void ForEach(void (*visit)(const DeclaredCallBase& call, void* context), void* context);

protected:
    DeclaredCallBase(const char* fullName, detail::SignatureId signature);
    ~DeclaredCallBase() = default;

private:
    const char* m_FullName;
    detail::SignatureId m_Signature;
    const DeclaredCallBase* m_Next;
};

// One internal call of the scripting API: its full managed name, its C++
// signature, and the call site that resolves it on first use. Declare it
// `inline const` at namespace scope in a header that both sides include:
//
//   inline const ostrac::DeclaredCall<void(ostrac::Object*, Vector3*)> INTERNAL_get_position{
//       "MoxelEngine.Transform::INTERNAL_get_position(MoxelEngine.Vector3&)"};
template <class Signature>
class DeclaredCall;

template <class R, class... A>
class DeclaredCall<R(A...)> final : public DeclaredCallBase
{
public:
    using Function = R (*)(A...);

    explicit DeclaredCall(const char* fullName)
        : DeclaredCallBase(fullName, &detail::SignatureTag<R(A...)>::kTag), m_Site(fullName)
    {
    }

    R operator()(A... arguments) const { return m_Site(std::forward<A>(arguments)...); }

    // The binding side: registers the engine function under the bare name.
    // A function of any other signature does not convert, so it does not compile.
    void Register(std::type_identity_t<Function> function) const
    {
        detail::RegisterInternalCall(BareName(), reinterpret_cast<detail::AnyFunction>(function),
                                     &detail::SignatureTag<R(A...)>::kTag);
    }

private:
    // Resolution is the call site's own caching, so a const declaration still
    // fills in its function on the first call.
    mutable InternalCall<R(A...)> m_Site;
};

} // namespace ostrac
