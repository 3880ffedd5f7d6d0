// Messages to script components: engine messages through the script class's
// message slots, and calls by name with one adapted argument, either of
// which may start a coroutine.
#include <optional>
#include <string>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Interfaces/IPhysics.h"
#include "Runtime/Interfaces/IPhysics2D.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptingArgumentConversion.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingMembers.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ImmediateDestructionGuard.h"
#include "Runtime/Objects/MessageRegistry.h"

namespace
{
// Ties a message name to the bit GetSupportedMessages sets for it. Names are kept instead of
// message IDs because the IDs come from the registry when the mask is built.
struct SupportedMessageBit
{
    const char* message;
    uint32_t bit;
};

// Names may share a bit, so a set bit tells that at least one of its methods exists, not which.
// OnCollisionEnter alone and OnCollisionExit alone both give 0x2; a script with OnCollisionStay
// and OnTriggerStay gives 0x1 | 0x200 = 0x201.
const SupportedMessageBit kSupportedMessageBits[] = {
    {"OnCollisionStay", 0x1},      {"OnCollisionEnter", 0x2},     {"OnCollisionExit", 0x2},
    {"OnWillRenderObject", 0x10},  {"OnAnimatorMove", 0x40},      {"OnAnimatorIK", 0x80},
    {"OnCollisionEnter2D", 0x100}, {"OnCollisionExit2D", 0x100},  {"OnCollisionStay2D", 0x100},
    {"OnTriggerStay", 0x200},
};

// The physics modules' managed form of the message's collision record;
// null without the module.
ScriptingObjectRef ConvertCollisionMessage(const MessageData& data)
{
    // Every type but the 3D one is read as a 2D collision, so a caller may pass only the two
    // collision types, as HandleNotifyMessage does.
    if (data.type == kMessageCollisionParameter)
    {
        IPhysics* physics = GetIPhysics();
        return physics != nullptr ? physics->ConvertCollisionToScripting(static_cast<Collision*>(data.GetPointer()))
                                  : nullptr;
    }
    IPhysics2D* physics2D = GetIPhysics2D();
    return physics2D != nullptr ? physics2D->CreateCollision2DObject(static_cast<Collision2D*>(data.GetPointer()))
                                : nullptr;
}

// Class IDs that stand as case labels beside the message parameter kinds in IsPhysicsCallback; all
// of these values must stay distinct for that switch to compile.
constexpr int32_t kColliderClassID = 56;
constexpr int32_t kCollider2DClassID = 53;

// Contact and trigger messages arrive while the physics world walks its
// contacts, so their receivers may not destroy anything immediately.
bool IsPhysicsCallback(const MessageRegistry* registry, int messageID)
{
    if (registry == nullptr)
        return false;
    // The message's registered parameter type decides, not the type of the data that was sent. The
    // ID indexes the registry, so it must be one the registry knows.
    switch (registry->GetMessageDescriptor(messageID).parameterType)
    {
        case kMessageCollisionParameter:
        case kMessageCollision2DParameter:
        case kColliderClassID:
        case kCollider2DClassID: return true;
        default: return false;
    }
}

// Null while there is no scripting manager, so the result has to be tested before a member is
// read.
const CommonScriptingClasses* MessageCommonClasses()
{
    const ScriptingManager* manager = GetScriptingManager();
    return manager != nullptr ? &manager->GetCommonClasses() : nullptr;
}

// The cache keeps message methods behind its fixed slots: message 3 is found at
// kScriptMessageSlotCount + 3. A negative ID would land among the fixed slots and return an
// unrelated method, so it is refused first.
ScriptingMethodPtr MessageMethod(const MonoBehaviour& behaviour, int messageID)
{
    const MonoScriptCache* cache = behaviour.GetScriptCache();
    // Without a managed instance the answer is null even if the class has the method; callers rely
    // on this and use the instance as the call's target without a further test.
    if (cache == nullptr || behaviour.GetInstance() == nullptr || messageID < 0)
        return nullptr;
    return cache->GetMethod(kScriptMessageSlotCount + messageID);
}

// The exception outlives the invocation that caught it.
ScriptingObjectRef InvokeKeepingException(ScriptingInvocation& invocation, ostrac::Ref<ostrac::Exception>* exception)
{
    ScriptingObjectRef result = invocation.InvokeChecked(nullptr);
    *exception = invocation.exception;
    return result;
}

// Logs an error tied to the behaviour's instance ID. The detail starts on a second line, after
// "Failed to call function F of class C".
void ReportFailedCall(const MonoBehaviour& behaviour, ScriptingMethodPtr method, const std::string& detail)
{
    const std::string text = FormatString("Failed to call function %s of class %s\n", ScriptingMethodGetName(method),
                                          behaviour.GetScriptClassName().c_str()) +
                             detail;
    LogMessage(text.c_str(), 0, "", 0, kLogModeError, behaviour.GetInstanceID());
}

// Adds the managed object of an engine message, or reports a mismatch
// with the declared parameter; false when the call is to be skipped.
bool AddMessageObject(ScriptingInvocation& invocation, const MonoBehaviour& behaviour, ScriptingObjectPtr object)
{
    ScriptingTypePtr parameter = ScriptingMethodGetParameterType(invocation.method, 0);
    ScriptingClassPtr expected = parameter != nullptr ? ScriptingClassFromType(parameter) : nullptr;
    // A null object passes unchecked, as does any object when the parameter type is unknown.
    // Otherwise the object's class must be the declared class or derive from it.
    if (object != nullptr && expected != nullptr &&
        !ScriptingClassIsSubclassOf(ScriptingObjectGetClass(object), expected))
    {
        LogMessage(FormatString("%s couldn't be called because the expected parameter %s doesn't match %s.",
                                ScriptingMethodGetName(invocation.method), ScriptingClassGetName(expected),
                                ScriptingClassGetName(ScriptingObjectGetClass(object)))
                       .c_str(),
                   0, "", 0, kLogModeError, behaviour.GetInstanceID());
        return false;
    }
    invocation.Arguments().AddObject(object);
    return true;
}
}  // namespace

// Uses the same lookup as HandleNotifyMessage but tests neither the enabled flag nor the template
// state, so true means that the method exists, not that a message will reach it. The receiver must
// be a MonoBehaviour, since the cast is unchecked.
bool MonoBehaviour::CanHandleMessage(Object* receiver, int messageID, MessageData&)
{
    const auto* behaviour = static_cast<const MonoBehaviour*>(receiver);
    return MessageMethod(*behaviour, messageID) != nullptr;
}

void MonoBehaviour::HandleNotifyMessage(Object* receiver, int messageID, MessageData& data)
{
    auto* behaviour = static_cast<MonoBehaviour*>(receiver);
    ScriptingMethodPtr method = MessageMethod(*behaviour, messageID);
    if (method == nullptr || behaviour->IsStateMachineTemplate())
        return;
    const MessageRegistry* registry = Moxel::GameObject::GetMessageHandler();
    // A disabled behaviour still receives messages unless the message's descriptor opts out.
    // Without a registry the enabled flag is not consulted.
    if (!behaviour->GetEnabled() && registry != nullptr &&
        (registry->GetMessageDescriptor(messageID).options & kMessageSkipDisabledScripts) != 0)
        return;

    ScriptingInvocation invocation(method);
    invocation.target = behaviour->GetInstance();
    invocation.objectInstanceID = behaviour->GetInstanceID();
    // Holds the object made for the argument until the call has returned; declared inside the
    // switch it would be released before the invocation runs.
    ScriptingObjectRef argumentObject;
    switch (data.type)
    {
        case kMessageNoParameter: break;
        case kMessageIntParameter: invocation.Arguments().AddInt(data.GetInt()); break;
        case kMessageBoolParameter: invocation.Arguments().AddBoolean(data.value != 0); break;
        case kMessageFloatParameter: invocation.Arguments().AddFloat(data.GetFloat()); break;
        // The sender supplies this managed object as it is, so it is checked against the declared
        // parameter. After a mismatch the call is dropped, with the error already logged.
        case kMessageScriptObjectParameter:
            if (!AddMessageObject(invocation, *behaviour, static_cast<ScriptingObjectPtr>(data.GetPointer())))
                return;
            break;
        case kMessageCollisionParameter:
        case kMessageCollision2DParameter:
            // Without the physics module this is null, and the method is still called, with a null
            // argument.
            argumentObject = ConvertCollisionMessage(data);
            invocation.Arguments().AddObject(argumentObject.Get());
            break;
        // Any other type is taken to be an engine object, and the script receives its managed
        // wrapper.
        default:
            argumentObject = GetScriptingWrapper(data.GetObject());
            invocation.Arguments().AddObject(argumentObject.Get());
            break;
    }
    // A message method may leave its argument out.
    invocation.AdjustArgumentCount();
    ScriptingExceptionPtr exception = nullptr;
    ScriptingObjectRef result;
    {
        // The guard exists only for physics messages and ends with this block, so it covers the
        // script's method but not the start of a coroutine below.
        std::optional<ImmediateDestructionGuard> physicsCallback;
        if (IsPhysicsCallback(registry, messageID))
            physicsCallback.emplace();
        result = invocation.InvokeChecked(&exception);
    }
    // A method that threw or returned null has no enumerator to hand on.
    if (exception == nullptr && result != nullptr)
        behaviour->StartCoroutineIfEnumerator(method, result.Get());
}

// True means that a method of that name was found, even if the call then failed on its argument or
// threw; those cases are logged further down. False is left for the caller to report.
bool MonoBehaviour::CallMessageByName(MonoBehaviour& behaviour, const char* methodName, ScriptingObjectPtr argument)
{
    ScriptingMethodPtr method = behaviour.FindMethodForMessage(methodName);
    if (method == nullptr)
        return false;
    behaviour.CallMethodOrStartCoroutine(method, argument);
    return true;
}

// Builds the mask anew on each call from the methods the script class has. Without an instance or
// a registry it is 0, the same as for a script with none of the listed methods.
uint32_t MonoBehaviour::GetSupportedMessages()
{
    const MessageRegistry* registry = Moxel::GameObject::GetMessageHandler();
    if (GetInstance() == nullptr || registry == nullptr)
        return 0;
    uint32_t mask = 0;
    for (const SupportedMessageBit& entry : kSupportedMessageBits)
    {
        // Should the registry answer a name with a negative ID, MessageMethod turns it into null
        // and the bit stays clear.
        if (MessageMethod(*this, registry->FindMessageID(entry.message)) != nullptr)
            mask |= entry.bit;
    }
    return mask;
}

ScriptingMethodPtr MonoBehaviour::FindMethodForMessage(const char* name) const
{
    ScriptingObjectPtr instance = GetInstance();
    if (instance == nullptr || name == nullptr)
        return nullptr;
    ScriptingClassPtr klass = ScriptingObjectGetClass(instance);
    // The cache is used only when it describes the instance's actual class; otherwise its methods
    // could belong to another class, and the lookup goes to the class itself.
    if (m_Cache != nullptr && m_Cache->klass == klass)
        return m_Cache->FindInstanceMethod(name);
    // The argument plays no part in the choice of method; CallMethodWithArgument compares the
    // parameter count afterwards.
    return FindScriptingMethod(klass, name, -1, kScriptingMethodInstanceOnly);
}

// Returns the method's result, or null when the call was refused, threw or returned nothing; only
// the exception output tells a throw from the others. A refused call is logged here, while an
// exception is left for the caller to log.
ScriptingObjectRef MonoBehaviour::CallMethodWithArgument(ScriptingMethodPtr method, ScriptingObjectPtr argument,
                                                         ostrac::Ref<ostrac::Exception>* exception)
{
    *exception = nullptr;
    // The method may destroy its own game object, which releases the instance.
    ScriptingObjectRef instance(GetInstance());
    ScriptingInvocation invocation(method);
    invocation.target = instance.Get();
    invocation.objectInstanceID = GetInstanceID();
    invocation.logException = false;
    const int parameterCount = ScriptingMethodGetParameterCount(method);
    // An argument sent to a method without parameters is dropped: sending 5 to F() simply calls
    // F().
    if (parameterCount == 0)
        return InvokeKeepingException(invocation, exception);
    // A null argument counts as no argument, even for a parameter that could hold null. Sending
    // null to F(object) logs "Calling function F with no parameters but the function requires 1."
    if (argument == nullptr)
    {
        ReportFailedCall(*this, method,
                         FormatString("Calling function %s with no parameters but the function requires %d.",
                                      ScriptingMethodGetName(method), parameterCount));
        return nullptr;
    }
    // The argument is present and the count is not 0, so only methods with two or more parameters
    // end here: F(a, b) is reported as requiring 2.
    if (parameterCount != 1)
    {
        ReportFailedCall(*this, method,
                         FormatString("Calling function %s with 1 parameter but the function requires %d.",
                                      ScriptingMethodGetName(method), parameterCount));
        return nullptr;
    }
    // Receives an object the conversion may produce; it is declared out here so that it lives
    // until the invocation has returned.
    ScriptingObjectRef converted;
    if (AddArgumentForParameter(invocation.Arguments(), ScriptingMethodGetParameterType(method, 0), argument,
                                converted))
        return InvokeKeepingException(invocation, exception);

    // The managed invoker matches what the engine could not.
    const CommonScriptingClasses* common = MessageCommonClasses();
    // A fresh invocation with no target: the instance, the method's name and the unconverted
    // argument all travel as arguments, in this order.
    ScriptingInvocation byName(common != nullptr ? common->setupCoroutineInvokeMember : nullptr);
    byName.objectInstanceID = GetInstanceID();
    byName.logException = false;
    byName.Arguments().AddObject(instance.Get());
    byName.Arguments().AddString(ScriptingMethodGetName(method));
    byName.Arguments().AddObject(argument);
    return InvokeKeepingException(byName, exception);
}

Coroutine* MonoBehaviour::CallMethodOrStartCoroutine(ScriptingMethodPtr method, ScriptingObjectPtr argument)
{
    // Read before the call, because the method may destroy this behaviour, after which its members
    // may not be touched. The log and the check for survival both work from this copy.
    const int32_t instanceID = GetInstanceID();
    ostrac::Ref<ostrac::Exception> exception;
    ScriptingObjectRef result = CallMethodWithArgument(method, argument, &exception);
    if (exception != nullptr)
    {
        LogScriptingException(exception.Get(), "", instanceID);
        return nullptr;
    }
    // A behaviour the method destroyed starts nothing.
    if (result == nullptr || Object::IDToPointer(instanceID) != this)
        return nullptr;
    return StartCoroutineIfEnumerator(method, result.Get());
}

// The declared return type decides and must be IEnumerator itself. A method declared to return
// object starts nothing, even when the value it returns is an enumerator.
Coroutine* MonoBehaviour::StartCoroutineIfEnumerator(ScriptingMethodPtr method, ScriptingObjectPtr returned)
{
    ScriptingManager* manager = GetScriptingManager();
    ScriptingClassPtr iEnumerator = manager != nullptr ? manager->GetCommonClasses().iEnumerator : nullptr;
    ScriptingTypePtr returnType = ScriptingMethodGetReturnType(method);
    if (iEnumerator == nullptr || returnType == nullptr || ScriptingClassFromType(returnType) != iEnumerator)
        return nullptr;
    return CreateCoroutine(*this, returned, method, manager);
}
