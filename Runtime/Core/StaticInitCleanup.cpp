// The start-up/shutdown registry and the process-wide instance.
#include "Runtime/Core/StaticInitCleanup.h"

namespace
{
constinit StaticInitCleanupRegistry g_Registry;
}

void StaticInitCleanupRegistry::Register(StaticInitCleanupFunction init, StaticInitCleanupFunction cleanup, int order,
                                         void* userData)
{
    if (m_Count >= kCapacity)
        __builtin_trap();
    m_Entries[m_Count++] = Entry{order, userData, init, cleanup, false};
}

// Insertion sort: stable, allocation-free, and the table is small.
void StaticInitCleanupRegistry::SortByOrder()
{
    for (int i = 1; i < m_Count; ++i)
    {
        Entry entry = m_Entries[i];
        int j = i;
        for (; j > 0 && m_Entries[j - 1].order > entry.order; --j)
            m_Entries[j] = m_Entries[j - 1];
        m_Entries[j] = entry;
    }
}

void StaticInitCleanupRegistry::ExecuteInitializations()
{
    SortByOrder();
    // The count is read on every step: inits may register more entries.
    for (int i = 0; i < m_Count; ++i)
    {
        Entry& entry = m_Entries[i];
        if (entry.done)
            continue;
        // Marked before the call, so an init that starts a nested pass does
        // not run itself a second time.
        entry.done = true;
        if (entry.init != nullptr)
            entry.init(entry.userData);
    }
}

// Each init becomes pending again, so that a runtime started after this
// pass builds again what the pass took down.
void StaticInitCleanupRegistry::ExecuteCleanups()
{
    for (int i = m_Count - 1; i >= 0; --i)
    {
        Entry& entry = m_Entries[i];
        if (entry.cleanup != nullptr)
            entry.cleanup(entry.userData);
        entry.done = false;
    }
}

void RegisterStaticInitCleanup(StaticInitCleanupFunction init, StaticInitCleanupFunction cleanup, int order,
                               void* userData)
{
    g_Registry.Register(init, cleanup, order, userData);
}

void ExecuteStaticInitializations() { g_Registry.ExecuteInitializations(); }

void ExecuteStaticCleanups() { g_Registry.ExecuteCleanups(); }
