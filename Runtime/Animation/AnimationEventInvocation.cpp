// The calls of an animation event on a game object's scripts.
#include "Runtime/Animation/AnimationEventInvocation.h"

#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Core/Assert.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingMembers.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ImmediateDestructionGuard.h"

namespace
{
// Element-type codes of the parameters an event argument fits.
constexpr int kInt32TypeCode = 8;
constexpr int kFloatTypeCode = 12;
constexpr int kStringTypeCode = 14;

// Values of the script's AnimationEventSource.
constexpr int32_t kSourceNone = 0;
constexpr int32_t kSourceLegacy = 1;
constexpr int32_t kSourceAnimator = 2;

// Who fired the event, as the script's view of it tells.
struct EventSender
{
    // When set, this decides the source value even if clip information is given as well.
    AnimationState* legacyState;
    // May be null. The script's event then gets a zeroed state record.
    const AnimatorStateInfo* stateInfo;
    const AnimatorClipInfo* clipInfo;
};

// The value is handed over by address for every kind of field: a number's own storage or, for a
// reference, the storage that holds the object pointer.
void SetManagedField(ScriptingObjectPtr object, const char* name, const void* value)
{
    ScriptingFieldPtr field = ScriptingClassGetFieldFromName(ScriptingObjectGetClass(object), name);
    // Fields are looked up by name at run time, so a field renamed in the script class is noticed
    // here and not when the engine is built.
    MOXEL_ASSERT_MSG(field != nullptr, "the engine assembly's AnimationEvent lacks a field the engine fills");
    ScriptingFieldSetValue(field, object, value);
}

void SetManagedObjectField(ScriptingObjectPtr object, const char* name, const ScriptingObjectRef& value)
{
    // The setter needs the address of a pointer, hence the local. The caller's reference stays in
    // scope until the field is written.
    ScriptingObjectPtr pointer = value.Get();
    SetManagedField(object, name, &pointer);
}

// The script's view of the event: a new MoxelEngine.AnimationEvent holding
// the record's fields and its sender; null without the script class.
ScriptingObjectRef MakeManagedEvent(const AnimationEvent& event, const EventSender& sender)
{
    // The null returned here never reaches a method that takes an AnimationEvent: without a
    // manager AddEventArgument gives up, and a parameter's non-null class cannot equal a missing
    // one.
    const ScriptingManager* manager = GetScriptingManager();
    if (manager == nullptr || manager->GetCommonClasses().animationEvent == nullptr)
        return nullptr;
    // `managed` holds the reference while the lines below create strings and wrappers. `object` is
    // only the raw pointer taken from it.
    ScriptingObjectRef managed = ScriptingInstantiateObject(manager->GetCommonClasses().animationEvent);
    ScriptingObjectPtr object = managed.Get();
    SetManagedField(object, "m_Time", &event.time);
    SetManagedObjectField(object, "m_FunctionName", CreateScriptingString(event.functionName.c_str()));
    SetManagedObjectField(object, "m_StringParameter", CreateScriptingString(event.data.c_str()));
    SetManagedObjectField(object, "m_ObjectReferenceParameter",
                          GetScriptingWrapper(Object::IDToPointer(event.objectReferenceParameter.GetInstanceID())));
    SetManagedField(object, "m_FloatParameter", &event.floatParameter);
    SetManagedField(object, "m_IntParameter", &event.intParameter);
    SetManagedField(object, "m_MessageOptions", &event.messageOptions);
    // The legacy state is tested first, then the clip information. State information alone does
    // not count as a sender and leaves kSourceNone.
    const int32_t source = sender.legacyState != nullptr ? kSourceLegacy
                           : sender.clipInfo != nullptr  ? kSourceAnimator
                                                         : kSourceNone;
    SetManagedField(object, "m_Source", &source);
    if (sender.legacyState != nullptr)
        SetManagedObjectField(object, "m_StateSender", sender.legacyState->GetOrMakeScriptingObject());
    // Written as one block, so the member order and size of AnimatorStateInfo must match the
    // script's structure.
    const AnimatorStateInfo stateInfo = sender.stateInfo != nullptr ? *sender.stateInfo : AnimatorStateInfo{};
    SetManagedField(object, "m_AnimatorStateInfo", &stateInfo);
    // The script's clip record holds an instance ID where AnimatorClipInfo has a PPtr. The two
    // members are written as one block, so their order matters.
    struct
    {
        int32_t clipInstanceID = 0;
        float weight = 0.0f;
    } clipInfo;
    if (sender.clipInfo != nullptr)
    {
        const int32_t clipID = sender.clipInfo->clip.GetInstanceID();
        // The ID is passed on only if it still leads to an object. Otherwise the script sees 0,
        // while the weight is kept.
        clipInfo.clipInstanceID = Object::IDToPointer(clipID) != nullptr ? clipID : 0;
        clipInfo.weight = sender.clipInfo->weight;
    }
    SetManagedField(object, "m_AnimatorClipInfo", &clipInfo);
    return managed;
}

// Adds the event's argument for the method's parameters; false when the
// method takes none of the kinds an event can give.
bool AddEventArgument(const AnimationEvent& event, const ScriptingObjectRef& managedEvent, ScriptingMethodPtr method,
                      ScriptingArguments& arguments)
{
    // Matches by the parameter's type code first and by its class after that. On false nothing has
    // been added, and CallEventMethod logs an error and skips the call.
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
    // Only this exact class matches.
    if (klass == manager->GetCommonClasses().animationEvent)
    {
        arguments.AddObject(managedEvent.Get());
        return true;
    }
    const ScriptingClassPtr engineObject = manager->GetCommonClasses().engineObject;
    // Engine object parameters may be of a derived class. A missing base class is ruled out before
    // the subclass test.
    if (engineObject != nullptr && (klass == engineObject || ScriptingClassIsSubclassOf(klass, engineObject)))
    {
        ScriptingObjectRef argument =
            GetScriptingWrapper(Object::IDToPointer(event.objectReferenceParameter.GetInstanceID()));
        arguments.AddObject(argument.Get());
        return true;
    }
    // Enumerations come this far because their type code matched none of the cases above; they
    // share the integer argument.
    if (ScriptingClassIsEnum(klass))
    {
        arguments.AddInt(event.intParameter);
        return true;
    }
    return false;
}

void CallEventMethod(const AnimationEvent& event, const EventSender& sender, MonoBehaviour& behaviour,
                     ScriptingMethodPtr method)
{
    ScriptingInvocation invocation(method);
    invocation.target = behaviour.GetInstance();
    invocation.objectInstanceID = behaviour.GetInstanceID();
    // Made for every method found, so the reference resolves (and may load)
    // whatever the method takes.
    const ScriptingObjectRef managedEvent = MakeManagedEvent(event, sender);
    if (!AddEventArgument(event, managedEvent, method, invocation.Arguments()))
    {
        const std::string text = FormatString(
            "Failed to call AnimationEvent %s of class %s.\nThe function must have either 0 or 1 parameters and the "
            "parameter can only be: string, float, int, enum, Object and AnimationEvent.",
            ScriptingMethodGetName(method), behaviour.GetScriptClassName().c_str());
        LogError(text.c_str(), 0, behaviour.GetInstanceID());
        return;
    }
    // Read before the call, because the method may destroy the behaviour. Afterwards only this
    // copy and the address are used to find out whether it still exists.
    const int32_t instanceID = behaviour.GetInstanceID();
    ScriptingObjectRef result;
    {
        // The guard covers the call alone. Its scope ends before a coroutine is started.
        ImmediateDestructionGuard guard;
        result = invocation.Invoke();
    }
    // A behaviour the method destroyed starts nothing.
    if (result != nullptr && Object::IDToPointer(instanceID) == &behaviour)
        behaviour.StartCoroutineIfEnumerator(method, result.Get());
}
}  // namespace

// The result tells whether the game object was active, not whether a method was found or its call
// succeeded.
bool InvokeAnimationEvent(const AnimationEvent& event, Moxel::Component& receiver, AnimationState* legacySender,
                          const AnimatorStateInfo* stateInfo, const AnimatorClipInfo* clipInfo)
{
    const EventSender sender{legacySender, stateInfo, clipInfo};
    Moxel::GameObject& gameObject = receiver.GetGameObject();
    if (!gameObject.IsActive())
        return false;
    // The count is read again on each pass, since a called method may add or remove components.
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        // The class ID is what justifies the static_cast below.
        if (gameObject.GetComponentClassIDAtIndex(i) != MonoBehaviour::kClassID)
            continue;
        auto* behaviour = static_cast<MonoBehaviour*>(gameObject.GetComponentPtrAtIndex(i));
        // A behaviour without a script instance has no target to call the method on.
        if (behaviour->GetInstance() == nullptr)
            continue;
        // Scripts without the method are passed over silently. The search goes on after a match,
        // so one event can call several scripts.
        if (ScriptingMethodPtr method = behaviour->FindMethodForMessage(event.functionName.c_str()))
            CallEventMethod(event, sender, *behaviour, method);
    }
    return true;
}
