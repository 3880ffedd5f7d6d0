// The calls of an animation event on a game object's scripts.
#include "Runtime/Animation/AnimationEventInvocation.h"

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingMembers.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ImmediateDestructionGuard.h"

namespace
{
// Element-type codes of the parameters an event argument fits.
constexpr int kInt32TypeCode = 8;
constexpr int kFloatTypeCode = 12;
constexpr int kStringTypeCode = 14;

// Adds the event's argument for the method's parameters; false when the
// method takes none of the kinds an event can give.
bool AddEventArgument(const AnimationEvent& event, ScriptingMethodPtr method, ScriptingArguments& arguments)
{
    const int parameterCount = ScriptingMethodGetParameterCount(method);
    if (parameterCount == 0)
        return true;
    if (parameterCount != 1)
        return false;
    ScriptingTypePtr type = ScriptingMethodGetParameterType(method, 0);
    switch (ScriptingTypeGetTypeCode(type))
    {
    case kFloatTypeCode:
        arguments.AddFloat(event.floatParameter);
        return true;
    case kInt32TypeCode:
        arguments.AddInt(event.intParameter);
        return true;
    case kStringTypeCode:
        arguments.AddString(event.data);
        return true;
    default:
        break;
    }
    ScriptingClassPtr klass = ScriptingClassFromType(type);
    const ScriptingManager* manager = GetScriptingManager();
    if (klass == nullptr || manager == nullptr)
        return false;
    const ScriptingClassPtr engineObject = manager->GetCommonClasses().engineObject;
    if (engineObject != nullptr && (klass == engineObject || ScriptingClassIsSubclassOf(klass, engineObject)))
    {
        ScriptingObjectRef argument =
            GetScriptingWrapper(Object::IDToPointer(event.objectReferenceParameter.GetInstanceID()));
        arguments.AddObject(argument.Get());
        return true;
    }
    if (ScriptingClassIsEnum(klass))
    {
        arguments.AddInt(event.intParameter);
        return true;
    }
    return false;
}

void CallEventMethod(const AnimationEvent& event, MonoBehaviour& behaviour, ScriptingMethodPtr method)
{
    ScriptingInvocation invocation(method);
    invocation.target = behaviour.GetInstance();
    invocation.objectInstanceID = behaviour.GetInstanceID();
    if (!AddEventArgument(event, method, invocation.Arguments()))
    {
        const std::string text = FormatString(
            "Failed to call AnimationEvent %s of class %s.\nThe function must have either 0 or 1 parameters and the "
            "parameter can only be: string, float, int, enum, Object and AnimationEvent.",
            ScriptingMethodGetName(method), behaviour.GetScriptClassName().c_str());
        LogError(text.c_str(), 0, behaviour.GetInstanceID());
        return;
    }
    const int32_t instanceID = behaviour.GetInstanceID();
    ScriptingObjectRef result;
    {
        ImmediateDestructionGuard guard;
        result = invocation.Invoke();
    }
    // A behaviour the method destroyed starts nothing.
    if (result != nullptr && Object::IDToPointer(instanceID) == &behaviour)
        behaviour.StartCoroutineIfEnumerator(method, result.Get());
}
}  // namespace

bool InvokeAnimationEvent(const AnimationEvent& event, Moxel::Component& receiver)
{
    Moxel::GameObject& gameObject = receiver.GetGameObject();
    if (!gameObject.IsActive())
        return false;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (gameObject.GetComponentClassIDAtIndex(i) != MonoBehaviour::kClassID)
            continue;
        auto* behaviour = static_cast<MonoBehaviour*>(gameObject.GetComponentPtrAtIndex(i));
        if (behaviour->GetInstance() == nullptr)
            continue;
        if (ScriptingMethodPtr method = behaviour->FindMethodForMessage(event.functionName.c_str()))
            CallEventMethod(event, *behaviour, method);
    }
    return true;
}
