// InvokableCallList: an event's callable listeners: those built from its
// stored calls and those code added. An invocation walks the two lists as
// they were when it began: while one runs, a change goes to a copy.
#pragma once

#include <cstdint>

#include "Managed/Engine/Events/BaseInvokableCall.h"
#include "Platform/ScriptRuntime/List.h"
#include "Platform/ScriptRuntime/RuntimeContainers.h"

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
    // The same walk with each listener run by call(BaseInvokableCall&).
    template <class Call> void InvokeEach(Call&& call)
    {
        // The lists are walked through plain pointers: while an invocation
        // runs, a change replaces a list with a copy and the replaced one is
        // retired, not released, until the outermost invocation ends.
        CallList* persistentCalls = m_PersistentCalls.Get();
        CallList* runtimeCalls = m_RuntimeCalls.Get();
        InvocationScope scope(*this);
        for (int32_t i = 0; i < persistentCalls->Count(); ++i)
            call(*(*persistentCalls)[i]);
        for (int32_t i = 0; i < runtimeCalls->Count(); ++i)
            call(*(*runtimeCalls)[i]);
    }

    int32_t GetPersistentCount() const { return m_PersistentCalls->Count(); }
    int32_t GetRuntimeCount() const { return m_RuntimeCalls->Count(); }

private:
    OSTRAC_REGISTRATION_ACCESS;

    // Counts the invocations running, however each one leaves; the last
    // one out lets the retired lists go.
    class InvocationScope
    {
    public:
        explicit InvocationScope(InvokableCallList& list) : m_List(list) { ++m_List.m_InvokeDepth; }
        ~InvocationScope()
        {
            if (--m_List.m_InvokeDepth == 0 && !m_List.m_RetiredCalls.empty())
                m_List.ReleaseRetiredCalls();
        }
        InvocationScope(const InvocationScope&) = delete;
        InvocationScope& operator=(const InvocationScope&) = delete;

    private:
        InvokableCallList& m_List;
    };

    // The list to change: a copy of it while an invocation may be walking it.
    CallList& Writable(ostrac::Ref<CallList>& list);
    void ReleaseRetiredCalls() noexcept;

    ostrac::Ref<CallList> m_PersistentCalls;
    ostrac::Ref<CallList> m_RuntimeCalls;
    int32_t m_InvokeDepth = 0;
    // Lists replaced while an invocation may still be walking them.
    ostrac::ScriptVector<ostrac::Ref<CallList>> m_RetiredCalls;
};
} // namespace MoxelEngine::Events
