// Calling script methods from engine code. These are the boundaries: what a
// script throws is caught here and handed back as the exception object, and
// calls the method could not take (wrong target, argument count or type)
// come back as script exceptions instead of running.
#pragma once

#include <cstdint>

#include "Platform/ScriptRuntime/Ref.h"

namespace ostrac
{
class Class;
class Exception;
class Method;

// The method that runs for the object: an interface method resolves to the
// implementing method (same name and parameter count) of the object's class
// or its bases, any other instance method to the most derived method of that
// name and parameter count up to its declaring class. Null when the object's
// class is unrelated or an interface method has no implementation.
Method* GetVirtualMethod(Object* object, Method* method);

// Calls the method: an instance method on the target (an interface method
// through GetVirtualMethod), a static method without one. References are
// passed as object pointers, values and ref parameters as addresses. The
// result is the returned object (boxed for a value, null for void). A thrown
// exception is stored in *exception (dropped when exception is null) and the
// result is null.
Ref<Object> Invoke(Method* method, Object* target, void* const* arguments, int32_t argumentCount,
                   Ref<Exception>* exception) noexcept;

// Calls the method as Invoke does, for a result of the value class: the
// value is assigned to *result (a value of that class) without a box.
// False, with nothing written, when the call threw (the exception stored
// as by Invoke) or returned anything else.
bool InvokeForValue(Method* method, Object* target, void* const* arguments, int32_t argumentCount, Class* valueClass,
                    void* result, Ref<Exception>* exception) noexcept;

// The calls of Invoke and InvokeForValue for a method without parameters
// already resolved for the target's class (what GetVirtualMethod returns for
// it): nothing is looked up or checked beyond the target, and exceptions
// are caught and stored exactly as those calls store them. A null target
// raises the null-reference exception.
Ref<Object> InvokeResolved(Method* resolved, Object* target, Ref<Exception>* exception) noexcept;
bool InvokeResolvedForValue(Method* resolved, Object* target, Class* valueClass, void* result,
                            Ref<Exception>* exception) noexcept;

// Runs the registered parameterless constructors of the object's class
// chain, base class first. False (the exception stored) when one threw.
// Null and value-type objects have nothing to run.
bool RunDefaultConstructor(Object* object, Ref<Exception>* exception) noexcept;

} // namespace ostrac
