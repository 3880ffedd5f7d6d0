// MonoScript's registration and the script execution order of behaviours.
#include "Runtime/Mono/MonoScript.h"

#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Objects/AwakeQueue.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/NamedObjectTransfer.h"
#include "Runtime/Objects/ObjectTransfers.h"

IMPLEMENT_OBJECT_TRANSFERS(MonoScript)

void MonoScript::InitializeClass() { AwakeQueue::SetScriptExecutionOrderFunction(&GetScriptExecutionOrder); }

void MonoScript::CleanupClass() { AwakeQueue::SetScriptExecutionOrderFunction(nullptr); }

void RegisterMonoScriptClass()
{
    RegisterClassCallbacksOf<MonoScript>(&MonoScript::InitializeClass, nullptr, &MonoScript::CleanupClass);
}

int GetScriptExecutionOrder(int32_t instanceID)
{
    MonoBehaviour* behaviour = DynamicObjectCast<MonoBehaviour>(InstanceIDToObject(instanceID));
    if (behaviour == nullptr)
        return 0;
    MonoScript* script = DynamicObjectCast<MonoScript>(InstanceIDToObject(behaviour->GetScriptInstanceID()));
    return script != nullptr ? script->GetExecutionOrder() : 0;
}
