// Stored calls: validity, the listener each mode makes, the group's build,
// and the tidying of stored type names.
#include "Managed/Engine/Events/PersistentCall.h"

#include <regex>
#include <string>

#include "Managed/Engine/Debug.h"
#include "Managed/Engine/Events/InvokableCall.h"
#include "Managed/Engine/Events/MoxelEventBase.h"
#include "Managed/Engine/SerializationAttributes.h"
#include "Platform/ScriptRuntime/Class.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine::Events
{
namespace
{
// Stored type names arrive from scene data. No real assembly-qualified name
// comes near this length; a longer one is neither tidied (the patterns'
// work grows with the text) nor resolved.
constexpr int32_t kMaxStoredTypeNameLength = 1024;

// The bound is inclusive: 1024 characters pass, 1025 do not. Each rejected check logs its own
// warning, so an overlong name can warn when it is tidied and again when its class is looked up.
bool IsWithinTypeNameBound(const ostrac::String& name)
{
    if (name.GetLength() <= kMaxStoredTypeNameLength)
        return true;
    const std::string message =
        "A stored argument type name of " + std::to_string(name.GetLength()) + " characters is ignored";
    Debug::LogWarning(message.c_str());
    return false;
}

// Only the modes that pass a stored argument come through here. A null cache raises the
// null-reference exception for them, while Void and EventDefined calls do not touch the cache.
ArgumentCache& CheckedArguments(ArgumentCache* arguments)
{
    if (arguments == nullptr)
        ostrac::Raise<ostrac::NullReferenceException>();
    return *arguments;
}
} // namespace

void ArgumentCache::TidyAssemblyTypeName()
{
    if (!m_ObjectArgumentAssemblyTypeName || m_ObjectArgumentAssemblyTypeName->GetLength() == 0 ||
        !IsWithinTypeNameBound(*m_ObjectArgumentAssemblyTypeName))
        return;
    // The dots of the version pattern match any character, as they always did.
    static const std::regex kParts[] = {std::regex(", Version=\\d+.\\d+.\\d+.\\d+"), std::regex(", Culture=\\w+"),
                                        std::regex(", PublicKeyToken=\\w+")};
    ostrac::Utf8String name = m_ObjectArgumentAssemblyTypeName->ToUtf8();
    // Each part is removed on its own, so a name that carries only some of them, or has them in
    // another order, is tidied as well.
    for (const std::regex& part : kParts)
        name = std::regex_replace(name, part, "");
    m_ObjectArgumentAssemblyTypeName = ostrac::String::Create(name.c_str(), name.size());
}

// Does not return null by itself: a missing, empty, overlong or unresolved name ends at the base
// object class, so callers have a class to check the argument against.
ostrac::Class* GetObjectArgumentClass(const ArgumentCache& arguments)
{
    ostrac::String* name = arguments.moxelObjectArgumentAssemblyTypeName();
    if (name != nullptr && name->GetLength() > 0 && IsWithinTypeNameBound(*name))
    {
        if (ostrac::Class* resolved = ResolveAssemblyQualifiedName(name->ToUtf8().c_str()))
            return resolved;
    }
    return ostrac::ClassOf<MoxelEngine::Object>();
}

// A new call starts with an empty argument cache, so the modes with a stored argument work on the
// defaults (0, 0.0, false, null) until fields are set.
PersistentCall::PersistentCall() : m_Arguments(ostrac::New<ArgumentCache>()) {}

bool PersistentCall::IsValid() const
{
    return !MoxelEngine::Object::EqualsNull(m_Target.Get()) && m_MethodName && m_MethodName->GetLength() > 0;
}

// Turns the stored data into a listener in three steps: the call state, the method lookup through
// the event, then the listener type for the mode. EditorAndRuntime and RuntimeOnly are treated
// alike; only Off stops the call. A null result means "no listener", which Initialize skips.
ostrac::Ref<BaseInvokableCall> PersistentCall::GetRuntimeCall(MoxelEventBase* theEvent)
{
    if (m_CallState == MoxelEventCallState::Off || theEvent == nullptr)
        return nullptr;
    const ostrac::Method* method = theEvent->FindMethod(*this);
    if (method == nullptr)
        return nullptr;
    MoxelEngine::Object* target = m_Target.Get();
    switch (m_Mode)
    {
    // The argument types belong to the concrete event, so the event itself makes this listener
    // through its virtual GetDelegate.
    case PersistentListenerMode::EventDefined:
        return theEvent->GetDelegate(target, method);
    case PersistentListenerMode::Void:
        return ostrac::New<InvokableCall<>>(target, method);
    case PersistentListenerMode::Object:
        return GetObjectCall(target, method, m_Arguments.Get());
    case PersistentListenerMode::Int:
        // The argument is read now, while the listener is built. A later change to m_IntArgument
        // reaches the listener only after the event has rebuilt its stored calls; the same holds
        // for the float and bool modes.
        return ostrac::New<CachedInvokableCall<int32_t>>(target, method,
                                                         CheckedArguments(m_Arguments.Get()).intArgument());
    case PersistentListenerMode::Float:
        return ostrac::New<CachedInvokableCall<float>>(target, method,
                                                       CheckedArguments(m_Arguments.Get()).floatArgument());
    case PersistentListenerMode::String:
        return ostrac::New<CachedInvokableCall<ostrac::String*>>(target, method,
                                                                 CheckedArguments(m_Arguments.Get()).stringArgument());
    case PersistentListenerMode::Bool:
        return ostrac::New<CachedInvokableCall<bool>>(target, method,
                                                      CheckedArguments(m_Arguments.Get()).boolArgument());
    // A stored number outside the enum, such as 7, makes no listener.
    default:
        return nullptr;
    }
}

ostrac::Ref<BaseInvokableCall> PersistentCall::GetObjectCall(MoxelEngine::Object* target, const ostrac::Method* method,
                                                             ArgumentCache* arguments)
{
    ArgumentCache& cache = CheckedArguments(arguments);
    ostrac::Class* argumentClass = GetObjectArgumentClass(cache);
    ostrac::Object* argument = cache.moxelObjectArgument();
    // An argument whose class fails the check is replaced by null, and the listener is still made,
    // so the method runs with null instead of an object of the wrong type. The EqualsNull test
    // comes first because GetClass needs an object.
    if (!MoxelEngine::Object::EqualsNull(cache.moxelObjectArgument()) &&
        !argument->GetClass()->IsSubclassOf(argumentClass))
        argument = nullptr;
    // The template argument is only the root object type, so the precise class has to travel along
    // as a separate value.
    return ostrac::New<CachedInvokableCall<ostrac::Object*>>(target, method, argument, argumentClass);
}

PersistentCallGroup::PersistentCallGroup() : m_Calls(ostrac::List<ostrac::Ref<PersistentCall>>::Create()) {}

// Calling this twice on the same list adds the listeners twice; the caller has to empty the
// persistent part first. One unusable call does not stop the ones after it.
void PersistentCallGroup::Initialize(InvokableCallList* invokableList, MoxelEventBase* moxelEventBase)
{
    for (int32_t i = 0; i < m_Calls->Count(); ++i)
    {
        PersistentCall* call = (*m_Calls)[i].Get();
        // Entries may be null, so the pointer is tested before IsValid is called on it.
        if (call == nullptr || !call->IsValid())
            continue;
        if (ostrac::Ref<BaseInvokableCall> listener = call->GetRuntimeCall(moxelEventBase))
            invokableList->AddPersistentInvokableCall(std::move(listener));
    }
}
} // namespace MoxelEngine::Events

OSTRAC_ENUM_IN(::MoxelEngine::kEventsScope, MoxelEngine::Events::PersistentListenerMode);
OSTRAC_ENUM_IN(::MoxelEngine::kEventsScope, MoxelEngine::Events::MoxelEventCallState);

OSTRAC_CLASS_IN(::MoxelEngine::kEventsScope, MoxelEngine::Events::ArgumentCache, ostrac::Object)
{
    // The interface goes with the two callbacks registered below; both lead to
    // TidyAssemblyTypeName.
    klass.Serializable().Implements<MoxelEngine::ISerializationCallbackReceiver>();
    // Public in C++, these fields are registered as private to scripts and marked with
    // SerializeField.
    OSTRAC_FIELDS(m_ObjectArgument, m_ObjectArgumentAssemblyTypeName, m_IntArgument, m_FloatArgument, m_StringArgument,
                  m_BoolArgument)
        .Private()
        .Attribute<MoxelEngine::SerializeField>();
    OSTRAC_METHOD(OnBeforeSerialize);
    OSTRAC_METHOD(OnAfterDeserialize);
}

OSTRAC_CLASS_IN(::MoxelEngine::kEventsScope, MoxelEngine::Events::PersistentCall, ostrac::Object)
{
    klass.Serializable();
    OSTRAC_FIELDS(m_Target, m_MethodName, m_Mode, m_Arguments, m_CallState)
        .Private()
        .Attribute<MoxelEngine::SerializeField>();
}

OSTRAC_CLASS_IN(::MoxelEngine::kEventsScope, MoxelEngine::Events::PersistentCallGroup, ostrac::Object)
{
    klass.Serializable();
    OSTRAC_FIELDS(m_Calls).Private().Attribute<MoxelEngine::SerializeField>();
}
