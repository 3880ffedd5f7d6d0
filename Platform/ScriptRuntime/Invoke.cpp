// Invocation: target and argument checks, interface resolution, constructor
// chains, all behind the script exception boundary.
#include "Platform/ScriptRuntime/Invoke.h"

#include <cstring>

#include "Platform/ScriptRuntime/Box.h"
#include "Platform/ScriptRuntime/Class.h"
#include "Platform/ScriptRuntime/Exception.h"
#include "Platform/ScriptRuntime/Method.h"
#include "Platform/ScriptRuntime/StackTrace.h"
#include "Platform/ScriptRuntime/Thread.h"
#include "Platform/ScriptRuntime/Type.h"
#include "Platform/ScriptRuntime/ValueOps.h"
#include "Runtime/Core/Assert.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"

namespace ostrac
{
namespace
{
// Checked before the exception boundary is entered, so a call from an unattached thread fails with
// a log line and leaves the caller's exception null.
bool IsCallingThreadAttached()
{
    if (ThreadCurrent() != nullptr)
        return true;
    LogError("Script code cannot run on a thread that is not attached to the script runtime");
    return false;
}

bool IsSameSignature(const Method* a, const Method* b)
{
    return a->GetParameterCount() == b->GetParameterCount() && std::strcmp(a->GetName(), b->GetName()) == 0;
}

void CheckArgument(const Type* parameter, void* argument)
{
    // By-reference and value arguments arrive as a pointer to their storage, which carries no
    // class to check, so only null is refused. Any other argument is the object itself, and null
    // is a valid reference there.
    if (parameter->byRef || parameter->klass->IsValueType())
    {
        if (argument == nullptr)
            Raise<ArgumentException>("A value argument was passed without its value.");
        return;
    }
    Object* object = static_cast<Object*>(argument);
    if (object != nullptr && !object->GetClass()->IsSubclassOf(parameter->klass))
    {
        Utf8String expected = GetTypeFullName(parameter);
        Utf8String given = GetTypeFullName(object->GetClass()->GetType());
        Raise<ArgumentException>(
            FormatString("Object of type '%s' cannot be converted to type '%s'.", given.c_str(), expected.c_str())
                .c_str());
    }
}

// Picks the method that will run. A static method ignores the target. An abstract one is looked up
// on the target's class, but a concrete one runs as given even if a derived class overrides it, so
// a caller wanting the override passes the method through GetVirtualMethod first.
Method* ResolveCall(Method* method, Object* target)
{
    if (!method->IsInstance())
        return method;
    if (target == nullptr)
        Raise<NullReferenceException>();
    if (!target->GetClass()->IsSubclassOf(method->GetClass()))
        Raise<ArgumentException>("Object does not match target type.");
    Method* resolved = method->IsAbstract() ? GetVirtualMethod(target, method) : method;
    if (resolved == nullptr)
    {
        Raise<MissingMethodException>(FormatString("%s does not implement %s.%s", target->GetClass()->GetName(),
                                                   method->GetClass()->GetName(), method->GetName())
                                          .c_str());
    }
    return resolved;
}

// The method that runs, its target and arguments checked; raises what the
// call could not take.
Method* PrepareCall(Method* method, Object* target, void* const* arguments, int32_t argumentCount)
{
    if (method == nullptr)
        Raise<NullReferenceException>("The method to invoke is null.");
    Method* resolved = ResolveCall(method, target);
    // The count must match before the loop below indexes `arguments`; with no parameters the array
    // is not read here and may be null.
    if (argumentCount != resolved->GetParameterCount())
        Raise<ArgumentException>("Parameter count mismatch.");
    for (int32_t i = 0; i < argumentCount; ++i)
        CheckArgument(resolved->GetParameterType(i), arguments[i]);
    return resolved;
}

// The resolved method run on its target: its value written to `result`
// when its value thunk gives one of the value class, else unboxed from
// what it returns. False when it returned anything else.
bool CallForValue(Method* resolved, Object* target, void* const* arguments, Class* valueClass, void* result)
{
    // The frame object lives until the call has returned or thrown, so the method's frame covers
    // its whole run.
    ScopedStackFrame frame(resolved);
    Object* self = resolved->IsInstance() ? target : nullptr;
    const Type* returned = resolved->GetReturnType();
    // The direct route needs the declared return class to be exactly valueClass, because the thunk
    // writes straight into `result`, which must be storage for that class. It saves creating a
    // box.
    if (returned != nullptr && !returned->byRef && returned->klass == valueClass &&
        resolved->GetValueThunk() != nullptr)
    {
        resolved->GetValueThunk()(resolved->GetFunction(), self, arguments, result);
        return true;
    }
    // A method without a value thunk returns its value boxed.
    Ref<Object> boxed = resolved->GetThunk()(resolved->GetFunction(), self, arguments);
    const ValueOps* ops = valueClass != nullptr ? valueClass->GetValueOps() : nullptr;
    // The order of these tests matters: an empty box is caught before its class is read, and a
    // null valueClass already differs from the box's class, so IsValueType is not called on null.
    // On false the method has still run, but `result` is left unwritten.
    if (!boxed || boxed->GetClass() != valueClass || !valueClass->IsValueType() || ops == nullptr)
        return false;
    ops->copyAssign(result, UnboxValue(boxed.Get()));
    return true;
}

Ref<Object> CallForObject(Method* resolved, Object* target, void* const* arguments)
{
    ScopedStackFrame frame(resolved);
    return resolved->GetThunk()(resolved->GetFunction(), resolved->IsInstance() ? target : nullptr, arguments);
}

// Stands in for PrepareCall on the resolved path. Having no parameters is what lets the callers
// pass a null argument array, and being concrete is what lets them skip the lookup. Only a null
// target is a script error; the rest is the caller's duty.
void CheckResolvedCall(const Method* resolved, const Object* target)
{
    MOXEL_ASSERT_MSG(resolved != nullptr && resolved->IsInstance() && !resolved->IsAbstract() &&
                         resolved->GetParameterCount() == 0,
                     "a resolved call takes a concrete instance method without parameters");
    if (target == nullptr)
        Raise<NullReferenceException>();
}

void RunConstructorChain(Class* klass, Object* object)
{
    // The parent runs first, so for A, its child B and B's child C the order is A, B, C, and each
    // constructor finds its base part set up. A class without a constructor is passed over, and an
    // exception stops the remaining, more derived ones.
    if (klass->GetParent() != nullptr)
        RunConstructorChain(klass->GetParent(), object);
    if (Method* constructor = klass->GetConstructor())
        constructor->GetThunk()(constructor->GetFunction(), object, nullptr);
}
} // namespace

// Walks from the object's own class towards the declaring class and returns the first concrete
// instance method with the same name and parameter count. If Base declares Update, Mid overrides
// it and Leaf does not, a Leaf object gets Mid's version.
Method* GetVirtualMethod(Object* object, Method* method)
{
    if (object == nullptr || method == nullptr || !method->IsInstance())
        return method;
    Class* declaring = method->GetClass();
    // Null here means the object is not of the declaring type at all, so the method cannot run on
    // it.
    if (!object->GetClass()->IsSubclassOf(declaring))
        return nullptr;
    for (Class* klass = object->GetClass(); klass != nullptr; klass = klass->GetParent())
    {
        if (klass == declaring)
            return method;
        for (Method* candidate : klass->GetMethods())
        {
            if (candidate->IsInstance() && !candidate->IsAbstract() && IsSameSignature(candidate, method))
                return candidate;
        }
    }
    // The walk passes the root without meeting the declaring class when that class is not among
    // the parents, as with an interface. An abstract method then has no implementation, which
    // ResolveCall turns into a MissingMethodException.
    return method->IsAbstract() ? nullptr : method;
}

Ref<Object> Invoke(Method* method, Object* target, void* const* arguments, int32_t argumentCount,
                   Ref<Exception>* exception) noexcept
{
    // Cleared first, so a Ref reused from an earlier call does not report an old exception. A null
    // result alone does not prove failure, since a method may return null.
    if (exception != nullptr)
        *exception = nullptr;
    if (!IsCallingThreadAttached())
        return nullptr;
    return CallScript(
        [&]() -> Ref<Object> {
            // The checks run inside the lambda because they raise script exceptions, which have to
            // reach CallScript rather than leave this noexcept function.
            return CallForObject(PrepareCall(method, target, arguments, argumentCount), target, arguments);
        },
        exception);
}

// False covers an unattached thread, a raised exception and a return value that is not of
// valueClass; only the second is reported through `exception`.
bool InvokeForValue(Method* method, Object* target, void* const* arguments, int32_t argumentCount, Class* valueClass,
                    void* result, Ref<Exception>* exception) noexcept
{
    if (exception != nullptr)
        *exception = nullptr;
    if (!IsCallingThreadAttached())
        return false;
    return CallScript(
        [&]() -> bool {
            return CallForValue(PrepareCall(method, target, arguments, argumentCount), target, arguments, valueClass,
                                result);
        },
        exception);
}

// Meant for repeated calls: the lookup and class checks of PrepareCall are skipped, so the caller
// must pass a method already resolved for this target's class.
Ref<Object> InvokeResolved(Method* resolved, Object* target, Ref<Exception>* exception) noexcept
{
    if (exception != nullptr)
        *exception = nullptr;
    if (!IsCallingThreadAttached())
        return nullptr;
    return CallScript(
        [&]() -> Ref<Object> {
            CheckResolvedCall(resolved, target);
            return CallForObject(resolved, target, nullptr);
        },
        exception);
}

bool InvokeResolvedForValue(Method* resolved, Object* target, Class* valueClass, void* result,
                            Ref<Exception>* exception) noexcept
{
    if (exception != nullptr)
        *exception = nullptr;
    if (!IsCallingThreadAttached())
        return false;
    return CallScript(
        [&]() -> bool {
            CheckResolvedCall(resolved, target);
            return CallForValue(resolved, target, nullptr, valueClass, result);
        },
        exception);
}

bool RunDefaultConstructor(Object* object, Ref<Exception>* exception) noexcept
{
    if (exception != nullptr)
        *exception = nullptr;
    // Null and value-type objects have no constructor chain to run and count as success. This
    // comes before the thread check, so it holds on an unattached thread too.
    if (object == nullptr || object->GetClass()->IsValueType())
        return true;
    if (!IsCallingThreadAttached())
        return false;
    return CallScript(
        [&]
        {
            RunConstructorChain(object->GetClass(), object);
            return true;
        },
        exception);
}

} // namespace ostrac
