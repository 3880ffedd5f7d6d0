// Invocation and construction through the runtime's exception boundary.
#include "Runtime/Mono/ScriptingInvocation.h"

#include "Platform/ScriptRuntime/Invoke.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Mono/ScriptingExceptions.h"

void ScriptingArguments::Add(void* argument)
{
    if (m_Count == kMaxArguments)
    {
        // The call then fails its argument count check instead of running.
        LogError("Too many arguments for a script invocation");
        return;
    }
    m_Arguments[m_Count++] = argument;
}

void ScriptingArguments::AddObject(ScriptingObjectPtr object) { Add(object); }

void ScriptingArguments::AddBoolean(bool value)
{
    if (m_Count < kMaxArguments)
        m_Booleans[m_Count] = value;
    Add(m_Count < kMaxArguments ? &m_Booleans[m_Count] : nullptr);
}

void ScriptingArguments::AddAddress(void* address) { Add(address); }

ScriptingObjectRef ScriptingInvokeMethod(ScriptingMethodPtr method, ScriptingObjectPtr target,
                                         const ScriptingArguments& arguments,
                                         ostrac::Ref<ostrac::Exception>* exception)
{
    if (exception != nullptr)
        *exception = nullptr;
    if (method == nullptr)
    {
        LogError("A script invocation was asked to run no method");
        return nullptr;
    }
    return ostrac::Invoke(method, target, arguments.GetArguments(), arguments.GetCount(), exception);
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
    ostrac::Ref<ostrac::Exception> exception;
    if (!ostrac::RunDefaultConstructor(object, &exception))
        LogScriptingException(exception.Get(), "", 0);
}
