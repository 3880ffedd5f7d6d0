// FunctionTraits<F>: the parts of a C++ function or member function pointer
// type (class, result, parameters) that the runtime's method thunks need.
#pragma once

#include <tuple>

namespace ostrac
{
template <class F>
struct FunctionTraits;

template <class R, class... P>
struct FunctionTraits<R (*)(P...)>
{
    static constexpr bool kIsStatic = true;
    using Self = void;
    using Result = R;
    using Parameters = std::tuple<P...>;
};
template <class R, class... P>
struct FunctionTraits<R (*)(P...) noexcept> : FunctionTraits<R (*)(P...)>
{
};

template <class C, class R, class... P>
struct FunctionTraits<R (C::*)(P...)>
{
    static constexpr bool kIsStatic = false;
    using Self = C;
    using Result = R;
    using Parameters = std::tuple<P...>;
};
template <class C, class R, class... P>
struct FunctionTraits<R (C::*)(P...) const> : FunctionTraits<R (C::*)(P...)>
{
};
template <class C, class R, class... P>
struct FunctionTraits<R (C::*)(P...) noexcept> : FunctionTraits<R (C::*)(P...)>
{
};
template <class C, class R, class... P>
struct FunctionTraits<R (C::*)(P...) const noexcept> : FunctionTraits<R (C::*)(P...)>
{
};

} // namespace ostrac
