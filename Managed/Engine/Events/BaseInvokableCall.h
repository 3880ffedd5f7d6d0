// BaseInvokableCall: one callable listener of an event, invoked with the
// event's argument array, and the argument checks its typed forms share.
#pragma once

#include <cstdint>
#include <type_traits>

#include "Managed/Engine/Events/MoxelAction.h"
#include "Platform/ScriptRuntime/Array.h"

namespace MoxelEngine::Events
{
using ArgumentArray = ostrac::Array<ostrac::Ref<ostrac::Object>>;

class BaseInvokableCall : public ostrac::Object
{
public:
    virtual void Invoke(const ArgumentArray& args) = 0;
    // Whether this listener calls that method on that target.
    virtual bool Find(ostrac::Object* targetObj, const DelegateMethod& method) const = 0;

    // True when the delegate's method is static or it has a target (a plain
    // reference test: a destroyed engine object still counts); a null
    // delegate raises the null-reference exception.
    static bool AllowInvoke(const DelegateBase* delegate)
    {
        if (delegate == nullptr)
            ostrac::Raise<ostrac::NullReferenceException>();
        return delegate->GetMethod().IsStatic() || delegate->GetTarget() != nullptr;
    }
    // Null and instances of T pass (a boxed value must be exactly of T);
    // anything else raises the argument exception naming both types.
    template <class T> static void ThrowOnInvalidArg(ostrac::Object* arg)
    {
        ThrowOnInvalidArg(arg, ostrac::ScriptSlot<std::remove_cvref_t<T>>::GetClass());
    }
    static void ThrowOnInvalidArg(ostrac::Object* arg, ostrac::Class* expected);
    // Raises the argument exception unless the array holds exactly `expected` elements.
    static void ThrowOnInvalidSize(const ArgumentArray& args, int32_t expected);

protected:
    BaseInvokableCall() = default;
    // A missing target, else a missing method, raises the argument-null
    // exception naming "target" or "function".
    BaseInvokableCall(ostrac::Object* target, const ostrac::Method* function);
};

namespace detail
{
// An argument of the array as the listener's parameter type: a value type
// unboxed (null raises the null-reference exception), an object as itself.
template <class T> decltype(auto) ArgumentAs(ostrac::Object* argument)
{
    using Plain = std::remove_cvref_t<T>;
    if constexpr (ostrac::ReferenceSlot<Plain>)
    {
        return ostrac::ScriptSlot<Plain>::FromObject(argument);
    }
    else
    {
        if (argument == nullptr)
            ostrac::Raise<ostrac::NullReferenceException>();
        return *static_cast<const Plain*>(ostrac::UnboxValue(argument));
    }
}

// A value of the listener's type as an array element (a value type boxed).
template <class T> ostrac::Ref<ostrac::Object> ArgumentObject(const T& value)
{
    using Plain = std::remove_cvref_t<T>;
    if constexpr (ostrac::ReferenceSlot<Plain>)
        return ostrac::Ref<ostrac::Object>(ostrac::ScriptSlot<Plain>::ToObject(value));
    else
        return ostrac::BoxValue(ostrac::ScriptSlot<Plain>::GetClass(), &value);
}
// Stores a value as the array's element. A value type's box that only the
// array still holds is filled again, so an invocation allocates nothing.
template <class T> void StoreArgument(const ArgumentArray& array, int32_t index, const T& value)
{
    using Plain = std::remove_cvref_t<T>;
    if constexpr (!ostrac::ReferenceSlot<Plain>)
    {
        ostrac::Object* box = array[index].Get();
        if (box != nullptr && box->GetClass() == ostrac::ScriptSlot<Plain>::GetClass() &&
            ostrac::GetObjectReferenceCount(box) == 1)
        {
            *static_cast<Plain*>(static_cast<ostrac::BoxedValue*>(box)->GetValue()) = value;
            return;
        }
    }
    array[index] = ArgumentObject(value);
}
} // namespace detail
} // namespace MoxelEngine::Events
