// MonoBehaviour coroutine bindings. The receiver must be a live script
// component; coroutine arguments are required.
#include "Runtime/Bindings/BindingGroups.h"

#include <string>

#include "Runtime/InternalCalls/MonoBehaviourCalls.h"
#include "Runtime/Mono/BindingConventions.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/MonoBehaviour.h"

namespace
{
// Starts and stops coroutines by resolving the script receiver to its native MonoBehaviour and
// handing the work to it. A coroutine can be named by its method, its enumerator or its native
// record, and each has its own stop call. Where an argument is required, it is checked before the
// receiver, so its error comes first when both are bad. The two messages here tell a refused start
// from a refused stop.
constexpr char kStartRefused[] = "Coroutines can only be started from a MonoBehaviour";
constexpr char kStopRefused[] = "Coroutines can only be stopped on a MonoBehaviour";

MonoBehaviour& ScriptComponent(ScriptingObjectPtr self, const char* refusal)
{
    // The optional conversion gives null where the plain one would raise its own error, so the
    // caller's message is used. An instance ID of 0 is refused in the same way as a missing
    // component.
    MonoBehaviour* behaviour = ScriptingObjectToOptionalNative<MonoBehaviour>(self);
    if (behaviour == nullptr || behaviour->GetInstanceID() == 0)
        RaiseArgumentException("%s", refusal);
    return *behaviour;
}

ScriptingObjectRef MonoBehaviour_StartCoroutine_Auto(ScriptingObjectPtr self, ScriptingObjectPtr routine)
{
    RequireScriptingArgument(routine);
    return ScriptComponent(self, kStartRefused).StartCoroutineManaged(routine);
}

ScriptingObjectRef MonoBehaviour_StartCoroutine(ScriptingObjectPtr self, ScriptingStringPtr methodName,
                                                ScriptingObjectPtr value)
{
    RequireScriptingArgument(methodName);
    MonoBehaviour& behaviour = ScriptComponent(self, kStartRefused);
    const std::string name = ICallString{methodName}.ToUTF8();
    // The value is passed on unchecked, so unlike the method name it may be null.
    return behaviour.StartCoroutineByName(name.c_str(), value);
}

void MonoBehaviour_StopCoroutine(ScriptingObjectPtr self, ScriptingStringPtr methodName)
{
    // This stop does not go through ScriptComponent, so a bad receiver gets the conversion's own
    // error and not the refusal text. The name is not required first either.
    MonoBehaviour& behaviour = ScriptingObjectToNative<MonoBehaviour>(self);
    behaviour.StopCoroutineByName(ICallString{methodName}.ToUTF8().c_str());
}

void MonoBehaviour_StopCoroutineViaEnumerator_Auto(ScriptingObjectPtr self, ScriptingObjectPtr routine)
{
    RequireScriptingArgument(routine);
    ScriptComponent(self, kStopRefused).StopCoroutineByEnumerator(routine);
}

void MonoBehaviour_StopCoroutine_Auto(ScriptingObjectPtr self, ScriptingObjectPtr routine)
{
    // The handle is a script object holding a native pointer. A handle without one converts to
    // null, which is then refused as a missing argument, so the behaviour gets a record that is
    // not null.
    auto* coroutine = static_cast<Coroutine*>(RequireScriptingArgument(ScriptingOwnerToOptionalStructure(routine)));
    ScriptComponent(self, kStopRefused).StopCoroutineByRecord(coroutine);
}

void MonoBehaviour_StopAllCoroutines(ScriptingObjectPtr self)
{
    ScriptingObjectToNative<MonoBehaviour>(self).StopAllCoroutines();
}
}  // namespace

void RegisterMonoBehaviourBindings()
{
    RegisterBinding(Calls::MonoBehaviour::StartCoroutine_Auto, &MonoBehaviour_StartCoroutine_Auto);
    RegisterBinding(Calls::MonoBehaviour::StartCoroutine, &MonoBehaviour_StartCoroutine);
    RegisterBinding(Calls::MonoBehaviour::StopCoroutine, &MonoBehaviour_StopCoroutine);
    RegisterBinding(Calls::MonoBehaviour::StopCoroutineViaEnumerator_Auto,
                    &MonoBehaviour_StopCoroutineViaEnumerator_Auto);
    RegisterBinding(Calls::MonoBehaviour::StopCoroutine_Auto, &MonoBehaviour_StopCoroutine_Auto);
    RegisterBinding(Calls::MonoBehaviour::StopAllCoroutines, &MonoBehaviour_StopAllCoroutines);
}
