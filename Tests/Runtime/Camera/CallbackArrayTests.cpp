// The callback lists of the global table: registration into the first free
// entry (a full list drops it with an error), removal of every copy, walks
// in index order.
#include <gtest/gtest.h>

#include <string>

#include "Runtime/Camera/CallbackArray.h"
#include "Runtime/Camera/GlobalCallbacks.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Exercises a fixed-size callback list and the global table built from such lists. The callbacks
// append to this shared string, so one comparison shows which ran, how often and in what order;
// the fixture empties it before each of its tests. Registration takes the lowest free entry,
// removal empties matching entries without moving the others, and Invoke passes over the empty
// ones.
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

    // Entries 0 and 2 become null while Second stays at index 1, so a removal never shifts the
    // remaining callbacks.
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
    // Only entry 0 was refilled, so the result is "7" and not "77".
    list.Invoke(7);
    EXPECT_EQ("7", g_Calls);
}

TEST_F(CallbackArrayTest, ARegistrationBeyondTheCapacityIsDroppedWithAnErrorNamingTheList)
{
    CallbackArray<> list("7 (afterGlobalManagersPreloaded)");
    for (int i = 0; i < CallbackArray<>::kCapacity; ++i)
        list.Register(&First);
    // Capturing starts after the list is filled, so the single counted error belongs to the one
    // registration too many.
    LogCapture log;
    list.Register(&Second);
    list.Invoke();
    // A string of ones with no "2" shows that the extra callback replaced none of the registered
    // ones.
    EXPECT_EQ(std::string(CallbackArray<>::kCapacity, '1'), g_Calls);
    EXPECT_EQ(1u, log.Count("The callback list 7 (afterGlobalManagersPreloaded) is full (24 entries): a "
                            "registration was dropped"));
    // Room made by a removal takes the next registration without a word.
    list.Unregister(&First);
    LogCapture quiet;
    list.Register(&Second);
    EXPECT_EQ(0u, quiet.Count("is full"));
    EXPECT_EQ(&Second, list[0]);
}

TEST_F(CallbackArrayTest, AnEmptyListCallsNothing)
{
    CallbackArray<> list;
    list.Invoke();
    EXPECT_TRUE(g_Calls.empty());
}

TEST(GlobalCallbacks, TheTableHasItsTwentyOneListsStartingEmpty)
{
    // A lower bound only: the lists also carry names, so the table may be larger than its function
    // pointers.
    static_assert(sizeof(GlobalCallbacks) >= 21 * CallbackArray<>::kCapacity * sizeof(void (*)()));
    const GlobalCallbacks& table = GetGlobalCallbacks();
    EXPECT_EQ(&table, &GetGlobalCallbacks());
    EXPECT_EQ(nullptr, table.afterGlobalManagersPreloaded[0]);
    EXPECT_EQ(nullptr, table.beforePlayerShutdown[CallbackArray<>::kCapacity - 1]);
    EXPECT_STREQ("20 (afterCulling)", table.afterCulling.GetName());
    EXPECT_STREQ("18 (beforeCameraRender)", table.beforeCameraRender.GetName());
}
