// SetPropertyUtility: the UI controls' property setters. A value is stored
// only when it differs from the current one, so a control marks itself
// changed only on a real change.
#pragma once

#include <type_traits>

#include "Managed/Engine/Color.h"
#include "Platform/ScriptRuntime/Ref.h"
#include "Platform/ScriptRuntime/String.h"

namespace MoxelEngine::UI
{
namespace detail
{
// A reference's own equality: text by its characters, engine objects by
// what they stand for, anything else by identity.
template <class X> bool ReferenceEquals(const X& current, X* newValue)
{
    if constexpr (std::is_base_of_v<ostrac::String, X>)
        return ostrac::StringToUtf8(&current) == ostrac::StringToUtf8(newValue);
    else if constexpr (requires { current.Equals(static_cast<ostrac::Object*>(newValue)); })
        return current.Equals(static_cast<ostrac::Object*>(newValue));
    else
        return &current == newValue;
}

// A value's own equality: floats as their boxes compare them (NaN equals
// NaN), anything else by its ==.
template <class T> bool ValueEquals(const T& current, const T& newValue)
{
    if constexpr (std::is_floating_point_v<T>)
        return current == newValue || (current != current && newValue != newValue);
    else
        return current == newValue;
}
} // namespace detail

class SetPropertyUtility
{
public:
    // False when both are null or the current one equals the new one.
    template <class X> static bool SetClass(ostrac::Ref<X>& currentValue, const ostrac::Ref<X>& newValue)
    {
        if ((!currentValue && !newValue) || (currentValue && detail::ReferenceEquals(*currentValue, newValue.Get())))
            return false;
        currentValue = newValue;
        return true;
    }

    // False when the two values are equal.
    template <class T> static bool SetStruct(T& currentValue, const T& newValue)
    {
        if (detail::ValueEquals(currentValue, newValue))
            return false;
        currentValue = newValue;
        return true;
    }

    // False when all four channels are equal.
    static bool SetColor(Color& currentValue, const Color& newValue)
    {
        if (SameColor(currentValue, newValue))
            return false;
        currentValue = newValue;
        return true;
    }
    static bool SameColor(const Color& a, const Color& b)
    {
        return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
    }
};
} // namespace MoxelEngine::UI
