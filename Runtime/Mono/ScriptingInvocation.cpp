// Invocation and construction through the runtime's exception boundary.
#include "Runtime/Mono/ScriptingInvocation.h"

#include "Platform/ScriptRuntime/Box.h"
#include "Platform/ScriptRuntime/Class.h"
#include "Platform/ScriptRuntime/ClassOf.h"
#include "Platform/ScriptRuntime/Invoke.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingMembers.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Mono/ScriptingExceptions.h"

ScriptingObjectRef ScriptingInvokeMethod(ScriptingMethodPtr method, ScriptingObjectPtr target,
                                         const ScriptingArguments& arguments,
                                         ostrac::Ref<ostrac::Exception>* exception)
{
    return ScriptingInvokeMethod(method, target, arguments.GetArguments(), arguments.GetCount(), exception);
}

ScriptingObjectRef ScriptingInvokeMethod(ScriptingMethodPtr method, ScriptingObjectPtr target,
                                         void* const* arguments, int count,
                                         ostrac::Ref<ostrac::Exception>* exception)
{
    // Cleared before the method check, so a call refused for a null method does not leave an
    // earlier exception in the slot.
    if (exception != nullptr)
        *exception = nullptr;
    if (method == nullptr)
    {
        LogError("A script invocation was asked to run no method");
        return nullptr;
    }
    return ostrac::Invoke(method, target, arguments, count, exception);
}

void ScriptingRunDefaultConstructor(ScriptingObjectPtr object) { ostrac::RunDefaultConstructor(object, nullptr); }

void ScriptingRunDefaultConstructor(ScriptingObjectPtr object, ostrac::Ref<ostrac::Exception>* exception)
{
    ostrac::RunDefaultConstructor(object, exception);
}

void ScriptingRunDefaultConstructorLogged(ScriptingObjectPtr object)
{
    if (object == nullptr)
        return;
    // Holds the exception only long enough to log it; the log call gets instance ID 0 because no
    // engine object is known here.
    ostrac::Ref<ostrac::Exception> exception;
    if (!ostrac::RunDefaultConstructor(object, &exception))
        LogScriptingException(exception.Get(), "", 0);
}

// The common end of the calls below, working on the exception member they have just filled. True
// means nothing was thrown and the result may be used.
bool ScriptingInvocationNoArgs::HandOnException(ScriptingExceptionPtr* thrown)
{
    if (exception == nullptr)
        return true;
    // The slot gets a plain pointer, while the member keeps the reference until the next call on
    // this invocation clears it.
    if (thrown != nullptr)
        *thrown = exception.Get();
    if (logException)
        LogScriptingException(exception.Get(), "", objectInstanceID);
    return false;
}

ScriptingObjectRef ScriptingInvocationNoArgs::Call(void* const* arguments, int count, ScriptingExceptionPtr* thrown)
{
    if (thrown != nullptr)
        *thrown = nullptr;
    // Passing the member as the slot also clears what an earlier call left there, so one
    // invocation can be called repeatedly.
    ScriptingObjectRef result = ScriptingInvokeMethod(method, target, arguments, count, &exception);
    return HandOnException(thrown) ? result : nullptr;
}

bool ScriptingInvocationNoArgs::InvokeForBoolean(bool* value, ScriptingExceptionPtr* thrown)
{
    if (thrown != nullptr)
        *thrown = nullptr;
    // This path goes to the runtime without ScriptingInvokeMethod, so it has to clear the member
    // and refuse a null method itself.
    exception = nullptr;
    if (method == nullptr)
    {
        LogError("A script invocation was asked to run no method");
        return false;
    }
    const bool returned =
        ostrac::InvokeForValue(method, target, nullptr, 0, ostrac::ClassOf<bool>(), value, &exception);
    // HandOnException stands first so that it runs even when returned is false; the other way
    // round, the short circuit would skip handing on and logging the exception.
    return HandOnException(thrown) && returned;
}

ScriptingObjectRef ScriptingInvocationNoArgs::InvokeChecked(ScriptingExceptionPtr* thrown)
{
    // No argument block: per-frame messages take nothing.
    return Call(nullptr, 0, thrown);
}

ScriptingObjectRef ScriptingInvocationNoArgs::Invoke()
{
    ScriptingExceptionPtr thrown = nullptr;
    // InvokeChecked is virtual, so on a ScriptingInvocation this passes the argument block. The
    // local slot is dropped, and the exception stays readable in the member.
    return InvokeChecked(&thrown);
}

ScriptingObjectRef ScriptingInvocationNoArgs::InvokeIfChecked(ScriptingExceptionPtr* thrown)
{
    // Cleared here because a failed check returns before InvokeChecked could do it. The null
    // result then looks the same as that of a method returning null.
    if (thrown != nullptr)
        *thrown = nullptr;
    if (!Check())
        return nullptr;
    return InvokeChecked(thrown);
}

bool ScriptingInvocationNoArgs::InvokeBoolean()
{
    ScriptingExceptionPtr thrown = nullptr;
    ScriptingObjectRef result = InvokeChecked(&thrown);
    // Null is ruled out before the class is read, and the class must be exactly bool before the
    // box is read as one. A method returning nothing or a boxed int therefore gives false.
    if (thrown != nullptr || result == nullptr || result->GetClass() != ostrac::ClassOf<bool>())
        return false;
    return *static_cast<const bool*>(ostrac::UnboxValue(result.Get()));
}

// A null object leaves both method and target null; Check then fails, and Invoke logs an error and
// returns null.
ScriptingInvocation::ScriptingInvocation(ScriptingObjectPtr object, const char* methodName)
    : ScriptingInvocationNoArgs(object != nullptr ? FindScriptingMethod(object->GetClass(), methodName, -1, 0)
                                                  : nullptr)
{
    target = object;
}

// The target stays null, which suits a static method; for an instance method the caller sets
// target before the call.
ScriptingInvocation::ScriptingInvocation(ScriptingClassPtr klass, const char* methodName)
    : ScriptingInvocationNoArgs(FindScriptingMethod(klass, methodName, -1, 0))
{
}

ScriptingInvocation::ScriptingInvocation(const char* assemblyName, const char* nameSpace, const char* className,
                                         const char* methodName)
    : ScriptingInvocationNoArgs(FindScriptingMethodByName(assemblyName, nameSpace, className, methodName))
{
}

ScriptingObjectRef ScriptingInvocation::InvokeChecked(ScriptingExceptionPtr* thrown)
{
    return Call(m_Arguments.GetArguments(), m_Arguments.GetCount(), thrown);
}

bool ScriptingInvocation::Check() const
{
    // A null method is tested first, since the parameter count is read from it. Two arguments for
    // a method with one parameter fail here until AdjustArgumentCount cuts them to one; too few
    // arguments keep failing.
    return method != nullptr && m_Arguments.GetCount() == ScriptingMethodGetParameterCount(method);
}

void ScriptingInvocation::AdjustArgumentCount()
{
    if (method != nullptr)
        m_Arguments.LimitCount(ScriptingMethodGetParameterCount(method));
}

ScriptingObjectRef InvokeWithNativeObject(ScriptingMethodPtr method, Object* object)
{
    ScriptingInvocation invocation(method);
    // Set before the call so that a logged exception is tied to this object; 0 stands for no
    // object.
    invocation.objectInstanceID = object != nullptr ? object->GetInstanceID() : 0;
    // The local reference holds the managed object until the call has returned, as the argument
    // block is given only the plain pointer.
    ScriptingObjectRef wrapper = GetScriptingWrapper(object);
    invocation.Arguments().AddObject(wrapper.Get());
    return invocation.Invoke();
}
