// The listener lists and their invocation.
#include "Managed/Engine/Events/InvokableCallList.h"

#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine::Events
{
namespace
{
void AppendAll(InvokableCallList::CallList& to, InvokableCallList::CallList& from)
{
    for (int32_t i = 0; i < from.Count(); ++i)
        to.Add(from[i]);
}

// Ends an invocation however it leaves: the snapshot is emptied, so a
// throwing listener leaves nothing for the next invocation to run.
class InvocationScope
{
public:
    InvocationScope(InvokableCallList::CallList& snapshot, int32_t& depth) : m_Snapshot(snapshot), m_Depth(depth)
    {
        ++m_Depth;
    }
    ~InvocationScope()
    {
        m_Snapshot.Clear();
        --m_Depth;
    }
    InvocationScope(const InvocationScope&) = delete;
    InvocationScope& operator=(const InvocationScope&) = delete;

private:
    InvokableCallList::CallList& m_Snapshot;
    int32_t& m_Depth;
};
} // namespace

InvokableCallList::InvokableCallList()
    : m_PersistentCalls(CallList::Create()), m_RuntimeCalls(CallList::Create()), m_ExecutingCalls(CallList::Create())
{
}

void InvokableCallList::AddPersistentInvokableCall(ostrac::Ref<BaseInvokableCall> call)
{
    m_PersistentCalls->Add(std::move(call));
}

void InvokableCallList::AddListener(ostrac::Ref<BaseInvokableCall> call) { m_RuntimeCalls->Add(std::move(call)); }

void InvokableCallList::RemoveListener(ostrac::Object* targetObj, const DelegateMethod& method)
{
    // Matches are collected first: Find is script code and may throw.
    ostrac::Ref<CallList> toRemove = CallList::Create();
    for (int32_t i = 0; i < m_RuntimeCalls->Count(); ++i)
    {
        if ((*m_RuntimeCalls)[i]->Find(targetObj, method))
            toRemove->Add((*m_RuntimeCalls)[i]);
    }
    for (int32_t i = m_RuntimeCalls->Count() - 1; i >= 0; --i)
    {
        for (int32_t j = 0; j < toRemove->Count(); ++j)
        {
            if ((*m_RuntimeCalls)[i] == (*toRemove)[j])
            {
                m_RuntimeCalls->RemoveAt(i);
                break;
            }
        }
    }
}

void InvokableCallList::ClearPersistent() { m_PersistentCalls->Clear(); }

void InvokableCallList::Invoke(const ArgumentArray& parameters)
{
    // Every invocation walks a snapshot of its own. The outermost one reuses
    // the list it keeps; one started by a listener of the same event takes a
    // fresh list, so it neither runs the outer listeners again nor empties
    // the list the outer invocation is still walking.
    ostrac::Ref<CallList> snapshot = m_InvokeDepth == 0 ? m_ExecutingCalls : CallList::Create();
    InvocationScope scope(*snapshot, m_InvokeDepth);
    AppendAll(*snapshot, *m_PersistentCalls);
    AppendAll(*snapshot, *m_RuntimeCalls);
    for (int32_t i = 0; i < snapshot->Count(); ++i)
        (*snapshot)[i]->Invoke(parameters);
}
} // namespace MoxelEngine::Events

OSTRAC_CLASS(MoxelEngine::Events::InvokableCallList, ostrac::Object, ::MoxelEngine::kEngineAssemblyFileName,
             ::MoxelEngine::Events::kEventsNamespace, "InvokableCallList")
{
    OSTRAC_FIELD(m_PersistentCalls).Private();
    OSTRAC_FIELD(m_RuntimeCalls).Private();
    OSTRAC_FIELD(m_ExecutingCalls).Private();
}
