// Order, once-only inits per run, reverse clean-ups, restarts and overflow of the registry.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Runtime/Core/StaticInitCleanup.h"

// Each test works on its own registry, so the process-wide one that the
// test program's start-up ran is left alone.
class StaticInitCleanupTest : public testing::Test
{
protected:
    // The registry passes back the pointer given at registration, here a name, so running A's init
    // appends "iA" and its clean-up "cA".
    static void RecordInit(void* name) { s_Log += "i"; s_Log += static_cast<const char*>(name); }
    static void RecordCleanup(void* name) { s_Log += "c"; s_Log += static_cast<const char*>(name); }

    // The log is static and outlives each test object, so it has to be emptied for every test.
    void SetUp() override { s_Log.clear(); }

    std::unique_ptr<StaticInitCleanupRegistry> m_Registry = std::make_unique<StaticInitCleanupRegistry>();
    // Static because the callbacks are plain functions that get just the user pointer and no test
    // object.
    static std::string s_Log;
};

std::string StaticInitCleanupTest::s_Log;

TEST_F(StaticInitCleanupTest, InitsRunInAscendingOrderOnceAndCleanupsInReverse)
{
    char a[] = "A", b[] = "B", c[] = "C", d[] = "D";
    m_Registry->Register(&RecordInit, &RecordCleanup, 3, c);
    m_Registry->Register(&RecordInit, &RecordCleanup, -1, a);
    m_Registry->Register(&RecordInit, &RecordCleanup, 3, d);  // equal orders keep registration order
    m_Registry->Register(&RecordInit, &RecordCleanup, 2, b);

    m_Registry->ExecuteInitializations();
    // The second call finds nothing pending and must add nothing to the log.
    m_Registry->ExecuteInitializations();
    EXPECT_EQ("iAiBiCiD", s_Log);

    s_Log.clear();
    m_Registry->ExecuteCleanups();
    EXPECT_EQ("cDcCcBcA", s_Log);
}

TEST_F(StaticInitCleanupTest, CleanupsRunWhetherOrNotTheirInitRan)
{
    char a[] = "A", b[] = "B";
    m_Registry->Register(nullptr, &RecordCleanup, 0, a);
    // Either callback may be null and is then skipped: A has no init and B has no clean-up.
    m_Registry->Register(&RecordInit, nullptr, 1, b);
    m_Registry->ExecuteCleanups();
    EXPECT_EQ("cA", s_Log);
    // The init is still pending, and the clean-up runs again.
    m_Registry->ExecuteInitializations();
    m_Registry->ExecuteCleanups();
    // The first pass gave "cA", the late init adds "iB", and the second clean-up pass adds "cA"
    // again.
    EXPECT_EQ("cAiBcA", s_Log);
}

// A runtime stopped and started again builds its globals again.
TEST_F(StaticInitCleanupTest, InitsRunAgainAfterACleanupPass)
{
    char a[] = "A", b[] = "B";
    m_Registry->Register(&RecordInit, &RecordCleanup, 0, a);
    m_Registry->Register(&RecordInit, nullptr, 1, b);
    m_Registry->ExecuteInitializations();
    m_Registry->ExecuteCleanups();
    m_Registry->ExecuteInitializations();
    m_Registry->ExecuteInitializations();
    // The clean-up pass makes both inits pending again, even B's, which has no clean-up. The last
    // call adds nothing, so the log ends after the second "iAiB".
    EXPECT_EQ("iAiBcAiAiB", s_Log);
}

namespace
{
// Gives the lambdas below access to the registry under test, since they can't capture anything.
StaticInitCleanupRegistry* g_Current = nullptr;
char g_Late[] = "L";
}

TEST_F(StaticInitCleanupTest, EntriesRegisteredByAnInitRunInTheSamePass)
{
    char a[] = "A", b[] = "B";
    g_Current = m_Registry.get();
    m_Registry->Register(
        [](void* name) {
            RecordInit(name);
            // Registers while a pass is running, with an order lower than that of the entry being
            // run.
            g_Current->Register(&RecordInit, &RecordCleanup, -100, g_Late);
        },
        nullptr, 1, a);
    m_Registry->Register(&RecordInit, nullptr, 2, b);
    m_Registry->ExecuteInitializations();
    // L has order -100 but is added after the pass has gone by that position. It still runs in
    // this pass, after B with order 2, instead of waiting for the next one.
    EXPECT_EQ("iAiBiL", s_Log);
    EXPECT_EQ(3, m_Registry->GetCount());
}

TEST_F(StaticInitCleanupTest, NestedPassDoesNotRunAnInitTwice)
{
    char a[] = "A", b[] = "B", c[] = "C";
    g_Current = m_Registry.get();
    m_Registry->Register(&RecordInit, nullptr, 0, a);
    m_Registry->Register(
        [](void* name) {
            RecordInit(name);
            // B must already count as run at this point, or the nested pass would call it again
            // without end.
            g_Current->ExecuteInitializations();
        },
        nullptr, 1, b);
    m_Registry->Register(&RecordInit, nullptr, 2, c);
    m_Registry->ExecuteInitializations();
    // The nested pass runs C, and the outer pass then finds nothing left to do.
    EXPECT_EQ("iAiBiC", s_Log);
}

TEST_F(StaticInitCleanupTest, OverflowStopsTheProgram)
{
    // Entries with two null callbacks take up a place like others, so this fills the registry
    // exactly.
    for (int i = 0; i < StaticInitCleanupRegistry::kCapacity; ++i)
        m_Registry->Register(nullptr, nullptr, i, nullptr);
    EXPECT_EQ(350, m_Registry->GetCount());
    // The death test runs the statement in a child process, so the registry in this process stays
    // full but unchanged.
    EXPECT_DEATH(m_Registry->Register(nullptr, nullptr, 0, nullptr), "");
}
