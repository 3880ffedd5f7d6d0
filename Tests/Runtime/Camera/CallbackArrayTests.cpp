// The callback lists of the global table: registration into the first free
// entry, removal of every copy, walks in index order.
#include <gtest/gtest.h>

#include <string>

#include "Runtime/Camera/CallbackArray.h"
#include "Runtime/Camera/GlobalCallbacks.h"

namespace
{
std::string g_Calls;
void First() { g_Calls += "1"; }
void Second() { g_Calls += "2"; }
void WithArgument(int value) { g_Calls += std::to_string(value); }

class CallbackArrayTest : public ::testing::Test
{
protected:
    void SetUp() override { g_Calls.clear(); }
};
}  // namespace

TEST_F(CallbackArrayTest, AFunctionAddedTwiceFillsTwoEntriesAndOneRemovalClearsBoth)
{
    CallbackArray<> list;
    list.Register(&First);
    list.Register(&Second);
    list.Register(&First);
    list.Invoke();
    EXPECT_EQ("121", g_Calls);

    list.Unregister(&First);
    EXPECT_EQ(nullptr, list[0]);
    EXPECT_EQ(nullptr, list[2]);
    g_Calls.clear();
    list.Invoke();
    EXPECT_EQ("2", g_Calls);
}

TEST_F(CallbackArrayTest, ARemovalLeavesAGapThatTheNextRegistrationFills)
{
    CallbackArray<int> list;
    list.Register(&WithArgument);
    list.Register(&WithArgument);
    list.Unregister(&WithArgument);
    list.Register(&WithArgument);
    EXPECT_NE(nullptr, list[0]);
    EXPECT_EQ(nullptr, list[1]);
    list.Invoke(7);
    EXPECT_EQ("7", g_Calls);
}

TEST_F(CallbackArrayTest, ARegistrationBeyondTheCapacityIsDroppedSilently)
{
    CallbackArray<> list;
    for (int i = 0; i < CallbackArray<>::kCapacity; ++i)
        list.Register(&First);
    list.Register(&Second);
    list.Invoke();
    EXPECT_EQ(std::string(CallbackArray<>::kCapacity, '1'), g_Calls);
}

TEST_F(CallbackArrayTest, AnEmptyListCallsNothing)
{
    CallbackArray<> list;
    list.Invoke();
    EXPECT_TRUE(g_Calls.empty());
}

TEST(GlobalCallbacks, TheTableHasItsTwentyOneListsStartingEmpty)
{
    static_assert(sizeof(GlobalCallbacks) >= 21 * CallbackArray<>::kCapacity * sizeof(void (*)()));
    const GlobalCallbacks& table = GetGlobalCallbacks();
    EXPECT_EQ(&table, &GetGlobalCallbacks());
    EXPECT_EQ(nullptr, table.afterGlobalManagersPreloaded[0]);
    EXPECT_EQ(nullptr, table.beforePlayerShutdown[CallbackArray<>::kCapacity - 1]);
}
