// The listener lists and their invocation.
#include "Managed/Engine/Events/InvokableCallList.h"

#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine::Events
{
InvokableCallList::InvokableCallList() : m_PersistentCalls(CallList::Create()), m_RuntimeCalls(CallList::Create()) {}

InvokableCallList::CallList& InvokableCallList::Writable(ostrac::Ref<CallList>& list)
{
    if (m_InvokeDepth > 0)
    {
        ostrac::Ref<CallList> copy = CallList::Create();
        for (int32_t i = 0; i < list->Count(); ++i)
            copy->Add((*list)[i]);
        m_RetiredCalls.push_back(std::move(list));
        list = std::move(copy);
    }
    return *list;
}

void InvokableCallList::AddPersistentInvokableCall(ostrac::Ref<BaseInvokableCall> call)
{
    Writable(m_PersistentCalls).Add(std::move(call));
}

void InvokableCallList::AddListener(ostrac::Ref<BaseInvokableCall> call)
{
    Writable(m_RuntimeCalls).Add(std::move(call));
}

void InvokableCallList::RemoveListener(ostrac::Object* targetObj, const DelegateMethod& method)
{
    // Matches are collected first: Find is script code and may throw.
    ostrac::Ref<CallList> toRemove = CallList::Create();
    for (int32_t i = 0; i < m_RuntimeCalls->Count(); ++i)
    {
        if ((*m_RuntimeCalls)[i]->Find(targetObj, method))
            toRemove->Add((*m_RuntimeCalls)[i]);
    }
    if (toRemove->Count() == 0)
        return;
    CallList& runtimeCalls = Writable(m_RuntimeCalls);
    for (int32_t i = runtimeCalls.Count() - 1; i >= 0; --i)
    {
        for (int32_t j = 0; j < toRemove->Count(); ++j)
        {
            if (runtimeCalls[i] == (*toRemove)[j])
            {
                runtimeCalls.RemoveAt(i);
                break;
            }
        }
    }
}

void InvokableCallList::ClearPersistent() { Writable(m_PersistentCalls).Clear(); }

void InvokableCallList::Invoke(const ArgumentArray& parameters)
{
    // Each invocation keeps the lists as they were when it began: a listener
    // added or removed meanwhile changes a copy, which the next invocation
    // walks. An invocation started by a listener of the same event takes
    // the current lists, runs once, and leaves the outer walk untouched; a
    // throwing listener leaves nothing behind.
    InvokeEach([&](BaseInvokableCall& call) { call.Invoke(parameters); });
}

void InvokableCallList::ReleaseRetiredCalls() noexcept
{
    // Released from a moved-out copy: a list's release may run code that
    // invokes this event again.
    ostrac::ScriptVector<ostrac::Ref<CallList>> retired = std::move(m_RetiredCalls);
    m_RetiredCalls.clear();
}

} // namespace MoxelEngine::Events

OSTRAC_CLASS_IN(::MoxelEngine::kEventsScope, MoxelEngine::Events::InvokableCallList, ostrac::Object)
{
    OSTRAC_FIELDS(m_PersistentCalls, m_RuntimeCalls).Private();
}
