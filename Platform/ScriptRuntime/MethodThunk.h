// The thunks that turn an invocation (target object, argument pointers) into
// a call of the registered C++ function, and its result into an object:
// reference arguments arrive as object pointers, values and ref parameters
// as addresses; values are returned boxed, or by the value thunk of a
// function returning a plain value, written where the caller asks.
#pragma once

#include <cstddef>
#include <cstring>
#include <tuple>
#include <type_traits>
#include <utility>

#include "Platform/ScriptRuntime/Box.h"
#include "Platform/ScriptRuntime/Class.h"
#include "Platform/ScriptRuntime/Exception.h"
#include "Platform/ScriptRuntime/FunctionTraits.h"
#include "Platform/ScriptRuntime/ScriptSlot.h"

namespace ostrac
{
// The script type System.Void, for the results of functions returning void.
struct Void
{
};

namespace detail
{
template <class P>
struct Parameter
{
    using Value = std::remove_cvref_t<P>;
    static constexpr bool kByRef = std::is_lvalue_reference_v<P> && !std::is_const_v<std::remove_reference_t<P>>;

    static const Type* GetType()
    {
        Class* klass = ScriptSlot<Value>::GetClass();
        if (klass == nullptr)
            return nullptr;
        return kByRef ? klass->GetByRefType() : klass->GetType();
    }

    static decltype(auto) Convert(void* argument)
    {
        if constexpr (kByRef)
            return *static_cast<Value*>(argument);
        else if constexpr (ReferenceSlot<Value>)
            return ScriptSlot<Value>::FromObject(static_cast<Object*>(argument));
        else
            return *static_cast<const Value*>(argument);
    }
};

template <class R>
const Type* ResultTypeOf()
{
    Class* klass;
    if constexpr (std::is_void_v<R>)
        klass = ClassOf<Void>();
    else
        klass = ScriptSlot<std::remove_cvref_t<R>>::GetClass();
    return klass != nullptr ? klass->GetType() : nullptr;
}

template <class R, class Call>
Ref<Object> ResultOf(Call&& call)
{
    using Value = std::remove_cvref_t<R>;
    if constexpr (std::is_void_v<R>)
    {
        call();
        return nullptr;
    }
    else if constexpr (ReferenceSlot<Value>)
    {
        return Ref<Object>(ScriptSlot<Value>::ToObject(call()));
    }
    else
    {
        Value value = call();
        return BoxValue(ScriptSlot<Value>::GetClass(), &value);
    }
}

// The function called on the target with the arguments converted.
template <class F, size_t... I>
typename FunctionTraits<F>::Result CallConverted(F function, Object* target, [[maybe_unused]] void* const* arguments,
                                                 std::index_sequence<I...>)
{
    using Traits = FunctionTraits<F>;
    using Parameters = typename Traits::Parameters;
    if constexpr (Traits::kIsStatic)
    {
        (void)target;
        return function(Parameter<std::tuple_element_t<I, Parameters>>::Convert(arguments[I])...);
    }
    else
    {
        auto* self = static_cast<typename Traits::Self*>(target);
        return (self->*function)(Parameter<std::tuple_element_t<I, Parameters>>::Convert(arguments[I])...);
    }
}

template <class F>
typename FunctionTraits<F>::Result CallStored(const void* stored, Object* target, void* const* arguments)
{
    F function;
    std::memcpy(static_cast<void*>(&function), stored, sizeof(F));
    constexpr size_t kCount = std::tuple_size_v<typename FunctionTraits<F>::Parameters>;
    return CallConverted(function, target, arguments, std::make_index_sequence<kCount>{});
}

template <class F> Ref<Object> CallThunk(const void* stored, Object* target, void* const* arguments)
{
    using Result = typename FunctionTraits<F>::Result;
    return ResultOf<Result>([&]() -> Result { return CallStored<F>(stored, target, arguments); });
}

// The same for a function returning a plain value, written to `result`
// (room for the value) instead of boxed.
template <class F> void CallValueThunk(const void* stored, Object* target, void* const* arguments, void* result)
{
    using Value = std::remove_cvref_t<typename FunctionTraits<F>::Result>;
    const Value value = CallStored<F>(stored, target, arguments);
    std::memcpy(result, &value, sizeof(Value));
}

template <class F> constexpr auto ValueThunkOf() -> void (*)(const void*, Object*, void* const*, void*)
{
    using Value = std::remove_cvref_t<typename FunctionTraits<F>::Result>;
    if constexpr (std::is_void_v<Value> || ReferenceSlot<Value> || !std::is_trivially_copyable_v<Value>)
        return nullptr;
    else
        return &CallValueThunk<F>;
}

// A function returning nothing called with its arguments as they are, each
// named by its plain type; an instance method without a target raises the
// null-reference exception.
template <class F, class... P> void CallDirect(const void* stored, Object* target, P... arguments)
{
    using Traits = FunctionTraits<F>;
    F function;
    std::memcpy(static_cast<void*>(&function), stored, sizeof(F));
    if constexpr (Traits::kIsStatic)
    {
        (void)target;
        function(std::move(arguments)...);
    }
    else
    {
        if (target == nullptr)
            Raise<NullReferenceException>();
        (static_cast<typename Traits::Self*>(target)->*function)(std::move(arguments)...);
    }
}

// The direct call of a function and its signature, or none for a function
// with a result or a parameter written back to the caller.
struct DirectCallEntry
{
    AnyFunction function = nullptr;
    SignatureId signature = nullptr;
};

template <class F, size_t... I> DirectCallEntry DirectCallFor(std::index_sequence<I...>)
{
    using Traits = FunctionTraits<F>;
    using Parameters = typename Traits::Parameters;
    if constexpr (!std::is_void_v<typename Traits::Result> ||
                  (Parameter<std::tuple_element_t<I, Parameters>>::kByRef || ...))
    {
        return {};
    }
    else
    {
        using Call = void (*)(const void*, Object*, std::remove_cvref_t<std::tuple_element_t<I, Parameters>>...);
        Call call = &CallDirect<F, std::remove_cvref_t<std::tuple_element_t<I, Parameters>>...>;
        return {reinterpret_cast<AnyFunction>(call),
                &SignatureTag<void(std::remove_cvref_t<std::tuple_element_t<I, Parameters>>...)>::kTag};
    }
}

template <class F> DirectCallEntry DirectCallOf()
{
    return DirectCallFor<F>(std::make_index_sequence<std::tuple_size_v<typename FunctionTraits<F>::Parameters>>{});
}

template <class Parameters, size_t... I>
void AppendParameterTypes(MetadataVector<const Type*>& types, std::index_sequence<I...>)
{
    (types.push_back(Parameter<std::tuple_element_t<I, Parameters>>::GetType()), ...);
}

} // namespace detail
} // namespace ostrac
