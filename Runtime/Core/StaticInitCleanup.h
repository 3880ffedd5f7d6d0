// The start-up/shutdown registry: translation units register (init,
// clean-up) pairs from static constructors; the runtime runs the inits in
// ascending order once memory exists and the clean-ups in reverse at shutdown.
#pragma once

using StaticInitCleanupFunction = void (*)(void* userData);

// A fixed table of pairs. Constant-initialised, so static constructors of any
// translation unit may register before this one's own constructors run.
class StaticInitCleanupRegistry
{
public:
    static constexpr int kCapacity = 350;

    constexpr StaticInitCleanupRegistry() = default;
    StaticInitCleanupRegistry(const StaticInitCleanupRegistry&) = delete;
    StaticInitCleanupRegistry& operator=(const StaticInitCleanupRegistry&) = delete;

    // Traps when the table is full: an overflow is a build mistake, and the
    // registration happens before any error reporting could work.
    void Register(StaticInitCleanupFunction init, StaticInitCleanupFunction cleanup, int order, void* userData);
    // Sorts by ascending order, then runs each init not yet done. Entries an
    // init registers are reached in the same pass.
    void ExecuteInitializations();
    // Every clean-up present, last entry first, whether or not its init ran.
    // Afterwards every init is pending again: the next pass runs it anew.
    void ExecuteCleanups();

    int GetCount() const { return m_Count; }

private:
    struct Entry
    {
        int order = 0;
        void* userData = nullptr;
        StaticInitCleanupFunction init = nullptr;
        StaticInitCleanupFunction cleanup = nullptr;
        bool done = false;
    };

    void SortByOrder();

    Entry m_Entries[kCapacity] = {};
    int m_Count = 0;
};

// The process-wide registry, through the functions below.
void RegisterStaticInitCleanup(StaticInitCleanupFunction init, StaticInitCleanupFunction cleanup, int order,
                               void* userData);
void ExecuteStaticInitializations();
void ExecuteStaticCleanups();

// Declared at namespace scope in a translation unit to register one pair.
struct StaticInitCleanupEntry
{
    StaticInitCleanupEntry(StaticInitCleanupFunction init, StaticInitCleanupFunction cleanup, int order,
                           void* userData = nullptr)
    {
        RegisterStaticInitCleanup(init, cleanup, order, userData);
    }
};
