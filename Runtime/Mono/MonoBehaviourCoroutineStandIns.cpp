// Stand-ins for message delivery and coroutines, which replace this file:
// a method is called with its argument and its exception logged, a returned
// enumerator is not stepped, and there are no coroutines to stop.
#include "Runtime/Mono/MonoBehaviour.h"

#include "Runtime/Mono/ScriptingInvocation.h"

Coroutine* MonoBehaviour::CallMethodOrStartCoroutine(ScriptingMethodPtr method, ScriptingObjectPtr argument)
{
    ScriptingInvocation invocation(method);
    invocation.target = GetInstance();
    invocation.objectInstanceID = GetInstanceID();
    if (argument != nullptr)
        invocation.Arguments().AddObject(argument);
    invocation.AdjustArgumentCount();
    invocation.Invoke();
    return nullptr;
}

void MonoBehaviour::StopAllCoroutines() {}
