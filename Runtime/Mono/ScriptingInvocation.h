// Calling script methods from engine code: the invocations with their
// target, argument block and exception slot, and the default constructors.
// Nothing thrown by script code passes these calls.
#pragma once

#include <cstdint>

#include "Platform/ScriptRuntime/Exception.h"
#include "Runtime/Mono/ScriptingArguments.h"
#include "Runtime/Mono/ScriptingTypes.h"

class Object;

// Runs the method on the target (null for a static method). The slot is
// cleared first; a thrown exception goes into it (or is dropped without one)
// and the result is null; otherwise the returned object, values boxed.
ScriptingObjectRef ScriptingInvokeMethod(ScriptingMethodPtr method, ScriptingObjectPtr target,
                                         const ScriptingArguments& arguments,
                                         ostrac::Ref<ostrac::Exception>* exception);
// The same over count argument pointers (none for null and 0).
ScriptingObjectRef ScriptingInvokeMethod(ScriptingMethodPtr method, ScriptingObjectPtr target,
                                         void* const* arguments, int count,
                                         ostrac::Ref<ostrac::Exception>* exception);

// The parameterless constructors of the object's class chain, base first.
void ScriptingRunDefaultConstructor(ScriptingObjectPtr object);
void ScriptingRunDefaultConstructor(ScriptingObjectPtr object, ostrac::Ref<ostrac::Exception>* exception);
// As above, a thrown exception logged as a script exception; null does nothing.
void ScriptingRunDefaultConstructorLogged(ScriptingObjectPtr object);

// A call of a method without parameters, such as the per-frame messages.
class ScriptingInvocationNoArgs
{
public:
    ScriptingInvocationNoArgs() = default;
    explicit ScriptingInvocationNoArgs(ScriptingMethodPtr method) : method(method) {}
    virtual ~ScriptingInvocationNoArgs() = default;

    // Clears the slot, calls, and returns the result. A thrown exception is
    // kept here and in the slot, logged against objectInstanceID when
    // logException is set, and the result is null.
    virtual ScriptingObjectRef InvokeChecked(ScriptingExceptionPtr* exception);
    // Whether the call may be made as it stands.
    virtual bool Check() const { return true; }

    ScriptingObjectRef Invoke();
    // The virtual call when the virtual check passes; else nothing (null).
    ScriptingObjectRef InvokeIfChecked(ScriptingExceptionPtr* exception = nullptr);
    // True when the call threw nothing and returned a boxed true.
    bool InvokeBoolean();
    // The call of a method without parameters that returns a bool, the
    // value not boxed: true, with *value set, when it threw nothing and
    // returned a bool. An exception is handled as InvokeChecked handles it.
    bool InvokeForBoolean(bool* value, ScriptingExceptionPtr* exception);

    ScriptingMethodPtr method = nullptr;
    ScriptingObjectPtr target = nullptr;
    int32_t objectInstanceID = 0;
    bool logException = true;
    ostrac::Ref<ostrac::Exception> exception;

protected:
    ScriptingObjectRef Call(void* const* arguments, int count, ScriptingExceptionPtr* exception);

private:
    // Hands on and logs the exception a call left here; false when there is one.
    bool HandOnException(ScriptingExceptionPtr* thrown);
};

// A call with an argument block of up to ten arguments.
class ScriptingInvocation : public ScriptingInvocationNoArgs
{
public:
    ScriptingInvocation() = default;
    explicit ScriptingInvocation(ScriptingMethodPtr method) : ScriptingInvocationNoArgs(method) {}
    // The method of that name (any parameter count) in the object's class or
    // its bases, called on the object.
    ScriptingInvocation(ScriptingObjectPtr object, const char* methodName);
    // The method of that name in the class or its bases.
    ScriptingInvocation(ScriptingClassPtr klass, const char* methodName);
    // The class found through the script manager; a missing class or method
    // leaves the method null.
    ScriptingInvocation(const char* assemblyName, const char* nameSpace, const char* className,
                        const char* methodName);

    ScriptingObjectRef InvokeChecked(ScriptingExceptionPtr* exception) override;
    // The argument count equals the method's parameter count.
    bool Check() const override;
    // Drops the arguments the method has no parameters for.
    void AdjustArgumentCount();

    ScriptingArguments& Arguments() { return m_Arguments; }
    const ScriptingArguments& Arguments() const { return m_Arguments; }

private:
    ScriptingArguments m_Arguments;
};

// Calls the static method with the managed object of the native object as
// its one argument; an exception is logged. The result object.
ScriptingObjectRef InvokeWithNativeObject(ScriptingMethodPtr method, Object* object);
