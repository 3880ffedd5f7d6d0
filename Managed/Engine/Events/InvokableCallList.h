// InvokableCallList: an event's callable listeners: those built from its
// stored calls and those code added. An invocation walks the two lists as
// they were when it began: while one runs, a change goes to a copy.
#pragma once

#include <cstdint>

#include "Managed/Engine/Events/BaseInvokableCall.h"
#include "Platform/ScriptRuntime/List.h"

namespace MoxelEngine::Events
{
class InvokableCallList : public ostrac::Object
{
public:
    using CallList = ostrac::List<ostrac::Ref<BaseInvokableCall>>;

    InvokableCallList();

    void AddPersistentInvokableCall(ostrac::Ref<BaseInvokableCall> call);
    void AddListener(ostrac::Ref<BaseInvokableCall> call);
    // Removes every runtime listener that calls the method on the target;
    // persistent listeners stay.
    void RemoveListener(ostrac::Object* targetObj, const DelegateMethod& method);
    void ClearPersistent();
    // Persistent listeners, then runtime ones, each in the order added.
    // Listeners added or removed meanwhile take effect from the next
    // invocation on; an exception ends the invocation at its listener.
    void Invoke(const ArgumentArray& parameters);

    int32_t GetPersistentCount() const { return m_PersistentCalls->Count(); }
    int32_t GetRuntimeCount() const { return m_RuntimeCalls->Count(); }

private:
    OSTRAC_REGISTRATION_ACCESS;

    // The list to change: a copy of it while an invocation may be walking it.
    CallList& Writable(ostrac::Ref<CallList>& list);

    ostrac::Ref<CallList> m_PersistentCalls;
    ostrac::Ref<CallList> m_RuntimeCalls;
    int32_t m_InvokeDepth = 0;
};
} // namespace MoxelEngine::Events
