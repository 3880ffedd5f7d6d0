#include "Runtime/Mono/Serialization/ScriptManagedAccess.h"

#include "Platform/ScriptRuntime/Class.h"
#include "Platform/ScriptRuntime/EngineWrapper.h"
#include "Platform/ScriptRuntime/Field.h"
#include "Platform/ScriptRuntime/Object.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingMembers.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/DirectReference.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Serialize/TransferFlags.h"

void StoreScriptReference(void* slot, ScriptingObjectPtr value) { ostrac::StoreReference(slot, value); }

ScriptingObjectRef CreateConstructedScriptObject(ScriptingClassPtr klass)
{
    ScriptingObjectRef object = ScriptingInstantiateObject(klass);
    ScriptingRunDefaultConstructorLogged(object.Get());
    return object;
}

ScriptingObjectRef GetOrCreateFieldObject(void* slot, ScriptingClassPtr klass, bool store)
{
    if (ScriptingObjectPtr existing = LoadScriptReference(slot))
        return existing;
    ScriptingObjectRef created = CreateConstructedScriptObject(klass);
    if (store)
        StoreScriptReference(slot, created.Get());
    return created;
}

namespace
{
// A script component read later in the same load has its script named but
// no instance yet: it is bound now, and its own read fills that instance.
// One bound before (also one whose class failed) is left as is.
void BindUnboundBehaviour(Object* object)
{
    auto* behaviour = DynamicObjectCast<MonoBehaviour>(object);
    if (behaviour != nullptr && behaviour->GetScriptCache() == nullptr && behaviour->GetScriptInstanceID() != 0)
        behaviour->SetScript(behaviour->GetScriptInstanceID());
}

// Only an object the load still reads is the loading thread's to bind; any
// other one only gives its wrapper, while it cannot go.
void TakeWrapperForThread(Object& object, bool owned, void* user)
{
    if (owned)
        BindUnboundBehaviour(&object);
    *static_cast<ScriptingObjectRef*>(user) = GetScriptingWrapper(&object);
}

// A file read on a loading thread reads nothing else, but an object of the
// load not read yet (later in the file, or in another file) is produced as
// the loader's own references are: the field gets its wrapper now, and the
// load reads the object before it integrates. Objects in memory come first,
// as they are all there is without a persistent manager. Other reads with
// flags set look up only.
ScriptingObjectRef FindReferencedWrapper(int32_t instanceID, uint32_t transferFlags)
{
    ScriptingObjectRef wrapper;
    if ((transferFlags & kTransferThreadSafeReferences) != 0)
    {
        VisitObjectForThread(instanceID, true, &TakeWrapperForThread, &wrapper);
        return wrapper;
    }
    Object* object = transferFlags != 0 ? Object::IDToPointerForThread(instanceID, static_cast<int>(transferFlags))
                                        : InstanceIDToObject(instanceID);
    BindUnboundBehaviour(object);
    return GetScriptingWrapper(object);
}

ScriptReferenceStandIns g_IsStandIn = nullptr;

// An unbacked wrapper of the reference field's class (an engine object
// class) keeping the ID.
ScriptingObjectRef StandInWrapper(int32_t instanceID, ScriptingClassPtr fieldClass)
{
    if (fieldClass == nullptr)
        return nullptr;
    ScriptingObjectRef wrapper = ScriptingInstantiateObject(fieldClass);
    if (wrapper)
        static_cast<ostrac::EngineWrapper*>(wrapper.Get())->m_InstanceID = instanceID;
    return wrapper;
}
}  // namespace

void SetScriptReferenceStandIns(ScriptReferenceStandIns isStandIn) { g_IsStandIn = isStandIn; }

ScriptingObjectRef ResolveScriptReference(int32_t instanceID, uint32_t transferFlags, ScriptingClassPtr fieldClass)
{
    if (instanceID == 0)
        return nullptr;
    ScriptingObjectRef wrapper = FindReferencedWrapper(instanceID, transferFlags);
    if (!wrapper && g_IsStandIn != nullptr && g_IsStandIn(instanceID))
        return StandInWrapper(instanceID, fieldClass);
    if (wrapper && fieldClass != nullptr && !ScriptingClassIsSubclassOf(ScriptingObjectGetClass(wrapper.Get()), fieldClass))
    {
        LogReferenceOfAnotherClass(ScriptingClassGetName(fieldClass), instanceID,
                                   ScriptingClassGetName(ScriptingObjectGetClass(wrapper.Get())));
        return nullptr;
    }
    return wrapper;
}

int32_t GetScriptReferenceInstanceID(ScriptingObjectPtr object)
{
    return object != nullptr ? static_cast<ostrac::EngineWrapper*>(object)->m_InstanceID : 0;
}

void* GetScriptWrapperNativeValue(ScriptingObjectPtr wrapper)
{
    if (wrapper == nullptr)
        return nullptr;
    ScriptingFieldPtr pointer = ScriptingClassGetFieldFromName(ScriptingObjectGetClass(wrapper), "m_Ptr");
    if (pointer == nullptr)
        return nullptr;
    void* native = nullptr;
    pointer->GetValue(wrapper, &native);
    return native;
}

void CallGUIStyleAfterDeserialize(ScriptingObjectPtr style)
{
    if (style == nullptr)
        return;
    ScriptingInvocationNoArgs invocation(
        FindScriptingMethod(ScriptingObjectGetClass(style), "InternalOnAfterDeserialize", -1, kScriptingMethodInstanceOnly));
    if (invocation.method == nullptr)
        return;
    invocation.target = style;
    invocation.Invoke();
}

ScriptArrayFieldAccessor::ScriptArrayFieldAccessor(const ScriptFieldPayload& payload, const ScriptFieldTarget& target)
    : m_FieldSlot(GetScriptFieldAddress(payload, target))
{
    if (payload.typeCode == ostrac::kTypeArray)
        return;
    m_ItemsField = GetListItemsField(payload.fieldClass);
    m_SizeField = payload.fieldClass->FindField("_size");
    if (m_FieldSlot != nullptr)
        m_List = GetOrCreateFieldObject(m_FieldSlot, payload.fieldClass, false);
}

ScriptArrayState ScriptArrayFieldAccessor::GetArray() const
{
    ScriptArrayState state;
    if (m_FieldSlot == nullptr)
        return state;
    if (m_ItemsField == nullptr)
    {
        state.array = static_cast<ostrac::ArrayBase*>(LoadScriptReference(m_FieldSlot));
        if (state.array)
            state.length = state.array->GetLength();
        return state;
    }
    if (!m_List || m_SizeField == nullptr)
        return state;
    state.array = static_cast<ostrac::ArrayBase*>(LoadScriptReference(m_ItemsField->GetAddress(m_List.Get())));
    if (state.array)
        m_SizeField->GetValue(m_List.Get(), &state.length);
    return state;
}

void ScriptArrayFieldAccessor::StoreArray(const ScriptArrayState& state)
{
    if (m_FieldSlot == nullptr)
        return;
    if (m_ItemsField == nullptr)
    {
        StoreScriptReference(m_FieldSlot, state.array.Get());
        return;
    }
    if (!m_List || m_SizeField == nullptr)
        return;
    StoreScriptReference(m_ItemsField->GetAddress(m_List.Get()), state.array.Get());
    m_SizeField->SetValue(m_List.Get(), &state.length);
    StoreScriptReference(m_FieldSlot, m_List.Get());
}

void ResizeScriptingArray(ScriptArrayState& state, ScriptingClassPtr elementClass, int32_t count)
{
    if (state.length == count && state.array)
        return;
    state.array = ostrac::ArrayBase::Create(elementClass, count);
    state.length = state.array ? count : -1;
}

void* GetScriptArrayElementSlot(const ScriptArrayState& state, int32_t index)
{
    return state.array->GetElementAddress(index);
}
