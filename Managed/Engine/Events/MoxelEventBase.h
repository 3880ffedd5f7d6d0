// MoxelEventBase: the scripting API's event: persistent listeners built
// lazily from the stored calls, then runtime listeners that code adds.
#pragma once

#include <span>

#include "Managed/Engine/Events/InvokableCallList.h"
#include "Managed/Engine/Events/PersistentCall.h"

namespace MoxelEngine::Events
{
class MoxelEventBase : public ostrac::Object
{
public:
    // Stored calls are read again: the built listeners are dropped and
    // rebuilt at the next invocation; runtime listeners stay.
    void OnBeforeSerialize() {}
    void OnAfterDeserialize();

    // The method a stored call names, looked up for its mode.
    const ostrac::Method* FindMethod(PersistentCall& call);
    const ostrac::Method* FindMethod(const ostrac::Ref<ostrac::String>& name, ostrac::Object* listener,
                                     PersistentListenerMode mode, ostrac::Class* argumentType);
    // An instance method of that name taking exactly those types, searched
    // from the object's class towards (not including) the root class; a
    // derived class's method wins over its base's.
    static const ostrac::Method* GetValidMethodInfo(ostrac::Object* obj,
                                                    const ostrac::Ref<ostrac::String>& functionName,
                                                    std::span<ostrac::Class* const> argumentTypes);

    // The listener that calls the method with the event's own arguments.
    virtual ostrac::Ref<BaseInvokableCall> GetDelegate(ostrac::Object* target, const ostrac::Method* theFunction) = 0;

    void AddCall(ostrac::Ref<BaseInvokableCall> call);
    // The class's full name, a blank and the event's class's full name.
    ostrac::Ref<ostrac::String> ToString() const;

    PersistentCallGroup* GetPersistentCalls() const { return m_PersistentCalls.Get(); }
    // The event class's assembly-qualified name, as stored.
    ostrac::String* GetTypeName() const { return m_TypeName.Get(); }
    InvokableCallList* GetCalls() const { return m_Calls.Get(); }

protected:
    MoxelEventBase();

    // The method an EventDefined stored call names; null when none fits.
    virtual const ostrac::Method* FindMethod_Impl(ostrac::String* name, ostrac::Object* targetObj) = 0;
    void RemoveListener(ostrac::Object* targetObj, const DelegateMethod& method);
    void Invoke(const ArgumentArray& parameters);
    // The same, each listener run by call(BaseInvokableCall&).
    template <class Call> void InvokeEach(Call&& call)
    {
        RebuildPersistentCallsIfNeeded();
        m_Calls->InvokeEach(call);
    }

private:
    OSTRAC_REGISTRATION_ACCESS;

    void DirtyPersistentCalls();
    // The flag stays set when the build throws, so the next invocation builds again.
    void RebuildPersistentCallsIfNeeded();
    void StoreTypeName();

    ostrac::Ref<InvokableCallList> m_Calls;
    ostrac::Ref<PersistentCallGroup> m_PersistentCalls;
    ostrac::Ref<ostrac::String> m_TypeName;
    bool m_CallsDirty = true;
};

// "Namespace.Class, Assembly" of a class.
ostrac::Utf8String GetAssemblyQualifiedName(const ostrac::Class& klass);
// The class of an assembly-qualified name; null when it does not resolve.
ostrac::Class* ResolveAssemblyQualifiedName(const char* name);
} // namespace MoxelEngine::Events
