// The event base: building the persistent listeners, method lookup by
// mode and along the class chain, and invocation.
#include "Managed/Engine/Events/MoxelEventBase.h"

#include <cstring>

#include "Managed/Engine/Events/MoxelEvent.h"
#include "Managed/Engine/SerializationAttributes.h"
#include "Platform/ScriptRuntime/Class.h"
#include "Platform/ScriptRuntime/Image.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Platform/ScriptRuntime/Type.h"

namespace MoxelEngine::Events
{
namespace
{
bool IsPrimitive(const ostrac::Class* klass)
{
    const ostrac::TypeCode code = klass->GetType()->code;
    return (code >= ostrac::kTypeBoolean && code <= ostrac::kTypeDouble) || code == ostrac::kTypeIntPtr;
}

// The reflection lookup by parameter types: a parameter takes its own type,
// or for a class parameter any type deriving from it; an exact match wins.
bool ParameterAccepts(const ostrac::Type* parameter, const ostrac::Class* requested, bool exact)
{
    if (parameter == nullptr || parameter->byRef || requested == nullptr)
        return false;
    return parameter->klass == requested || (!exact && requested->IsSubclassOf(parameter->klass));
}

const ostrac::Method* FindDeclaredMethod(const ostrac::Class& klass, const char* name,
                                         std::span<ostrac::Class* const> types)
{
    constexpr uint32_t kNotCallable = ostrac::kMethodStatic | ostrac::kMethodConstructor | ostrac::kMethodFinalizer;
    const ostrac::Method* assignable = nullptr;
    for (const ostrac::Method* method : klass.GetMethods())
    {
        if ((method->GetFlags() & kNotCallable) != 0 || std::strcmp(method->GetName(), name) != 0 ||
            method->GetParameterCount() != static_cast<int32_t>(types.size()))
            continue;
        bool exact = true;
        bool accepts = true;
        for (int32_t i = 0; i < method->GetParameterCount(); ++i)
        {
            exact = exact && ParameterAccepts(method->GetParameterType(i), types[static_cast<size_t>(i)], true);
            accepts = accepts && ParameterAccepts(method->GetParameterType(i), types[static_cast<size_t>(i)], false);
        }
        if (exact)
            return method;
        if (accepts && assignable == nullptr)
            assignable = method;
    }
    return assignable;
}

// A method found where a primitive was asked for a non-primitive parameter
// (or the reverse) does not count.
bool PrimitivesAgree(const ostrac::Method& method, std::span<ostrac::Class* const> types)
{
    for (int32_t i = 0; i < method.GetParameterCount(); ++i)
    {
        if (IsPrimitive(types[static_cast<size_t>(i)]) != IsPrimitive(method.GetParameterType(i)->klass))
            return false;
    }
    return true;
}

ostrac::Class* FindClassByFullName(const ostrac::Image* image, const ostrac::Utf8String& fullName)
{
    if (image == nullptr)
        return nullptr;
    const size_t dot = fullName.rfind('.');
    if (dot == ostrac::Utf8String::npos)
        return image->FindClass("", fullName.c_str());
    return image->FindClass(fullName.substr(0, dot).c_str(), fullName.c_str() + dot + 1);
}

ostrac::Utf8String Trimmed(const ostrac::Utf8String& text)
{
    const size_t first = text.find_first_not_of(' ');
    if (first == ostrac::Utf8String::npos)
        return ostrac::Utf8String();
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}
} // namespace

MoxelEventBase::MoxelEventBase()
    : m_Calls(ostrac::New<InvokableCallList>()), m_PersistentCalls(ostrac::New<PersistentCallGroup>())
{
    StoreTypeName();
}

void MoxelEventBase::OnAfterDeserialize()
{
    DirtyPersistentCalls();
    StoreTypeName();
}

void MoxelEventBase::StoreTypeName()
{
    m_TypeName = ostrac::String::Create(GetAssemblyQualifiedName(*GetClass()).c_str());
}

void MoxelEventBase::DirtyPersistentCalls()
{
    m_Calls->ClearPersistent();
    m_CallsDirty = true;
}

void MoxelEventBase::RebuildPersistentCallsIfNeeded()
{
    if (!m_CallsDirty)
        return;
    // A build that threw part-way left some listeners behind; building
    // again on top of them would run those twice.
    m_Calls->ClearPersistent();
    m_PersistentCalls->Initialize(m_Calls.Get(), this);
    m_CallsDirty = false;
}

void MoxelEventBase::AddCall(ostrac::Ref<BaseInvokableCall> call) { m_Calls->AddListener(std::move(call)); }

void MoxelEventBase::RemoveListener(ostrac::Object* targetObj, const DelegateMethod& method)
{
    m_Calls->RemoveListener(targetObj, method);
}

void MoxelEventBase::Invoke(const ArgumentArray& parameters)
{
    RebuildPersistentCallsIfNeeded();
    m_Calls->Invoke(parameters);
}

const ostrac::Method* MoxelEventBase::FindMethod(PersistentCall& call)
{
    if (call.arguments() == nullptr)
        ostrac::Raise<ostrac::NullReferenceException>();
    return FindMethod(call.methodName(), call.target(), call.mode(), GetObjectArgumentClass(*call.arguments()));
}

const ostrac::Method* MoxelEventBase::FindMethod(const ostrac::Ref<ostrac::String>& name, ostrac::Object* listener,
                                                 PersistentListenerMode mode, ostrac::Class* argumentType)
{
    ostrac::Class* type = nullptr;
    switch (mode)
    {
    case PersistentListenerMode::EventDefined:
        return FindMethod_Impl(name.Get(), listener);
    case PersistentListenerMode::Void:
        return GetValidMethodInfo(listener, name, {});
    case PersistentListenerMode::Object:
        type = argumentType != nullptr ? argumentType : ostrac::ClassOf<MoxelEngine::Object>();
        break;
    case PersistentListenerMode::Int:
        type = ostrac::ClassOf<int32_t>();
        break;
    case PersistentListenerMode::Float:
        type = ostrac::ClassOf<float>();
        break;
    case PersistentListenerMode::String:
        type = ostrac::ClassOf<ostrac::String>();
        break;
    case PersistentListenerMode::Bool:
        type = ostrac::ClassOf<bool>();
        break;
    default:
        return nullptr;
    }
    return GetValidMethodInfo(listener, name, std::span<ostrac::Class* const>(&type, 1));
}

const ostrac::Method* MoxelEventBase::GetValidMethodInfo(ostrac::Object* obj,
                                                         const ostrac::Ref<ostrac::String>& functionName,
                                                         std::span<ostrac::Class* const> argumentTypes)
{
    if (obj == nullptr)
        ostrac::Raise<ostrac::NullReferenceException>();
    const ostrac::Utf8String name = ostrac::StringToUtf8(functionName.Get());
    const ostrac::Class* root = ostrac::ClassOf<ostrac::Object>();
    for (const ostrac::Class* klass = obj->GetClass(); klass != nullptr && klass != root; klass = klass->GetParent())
    {
        const ostrac::Method* method = FindDeclaredMethod(*klass, name.c_str(), argumentTypes);
        if (method != nullptr && PrimitivesAgree(*method, argumentTypes))
            return method;
    }
    return nullptr;
}

ostrac::Ref<ostrac::String> MoxelEventBase::ToString() const
{
    const ostrac::Utf8String name = ostrac::GetTypeFullName(GetClass()->GetType());
    return ostrac::String::Create((name + " " + name).c_str());
}

ostrac::Utf8String GetAssemblyQualifiedName(const ostrac::Class& klass)
{
    ostrac::Utf8String name = ostrac::GetTypeFullName(klass.GetType());
    name += ", ";
    name += klass.GetImage()->GetName();
    return name;
}

ostrac::Class* ResolveAssemblyQualifiedName(const char* name)
{
    if (name == nullptr)
        return nullptr;
    const ostrac::Utf8String text(name);
    const size_t comma = text.find(',');
    const ostrac::Utf8String fullName = Trimmed(text.substr(0, comma));
    if (fullName.empty())
        return nullptr;
    if (comma == ostrac::Utf8String::npos)
    {
        // Without an assembly: the class library, then the engine's assembly.
        if (ostrac::Class* klass = FindClassByFullName(ostrac::GetCoreLibraryImage(), fullName))
            return klass;
        return FindClassByFullName(ostrac::OpenAssembly(kEngineAssemblyFileName), fullName);
    }
    const size_t end = text.find(',', comma + 1);
    const ostrac::Utf8String assembly =
        Trimmed(text.substr(comma + 1, end == ostrac::Utf8String::npos ? end : end - comma - 1));
    return FindClassByFullName(ostrac::OpenAssembly((assembly + ".dll").c_str()), fullName);
}
} // namespace MoxelEngine::Events

OSTRAC_CLASS_IN(::MoxelEngine::kEventsScope, MoxelEngine::Events::MoxelEventBase, ostrac::Object)
{
    klass.Serializable().Implements<MoxelEngine::ISerializationCallbackReceiver>();
    OSTRAC_FIELDS(m_Calls).Private();
    OSTRAC_FIELDS(m_PersistentCalls, m_TypeName).Private().Attribute<MoxelEngine::SerializeField>();
    OSTRAC_FIELDS(m_CallsDirty).Private();
    OSTRAC_METHOD(OnBeforeSerialize);
    OSTRAC_METHOD(OnAfterDeserialize);
    OSTRAC_METHOD(ToString);
}

OSTRAC_CLASS_IN(::MoxelEngine::kEventsScope, MoxelEngine::Events::MoxelEvent<>, MoxelEngine::Events::MoxelEventBase,
                "MoxelEvent")
{
    klass.Serializable();
    klass.Field("m_InvokeArray", &MoxelEngine::Events::MoxelEvent<>::m_InvokeArray).Private().NotSerialized();
}

OSTRAC_CLASS_IN(::MoxelEngine::kEventsScope, MoxelEngine::Events::InvokableCall<>,
                MoxelEngine::Events::BaseInvokableCall, "InvokableCall")
{
    klass.Field("Delegate", &MoxelEngine::Events::InvokableCall<>::Delegate).Private();
}
