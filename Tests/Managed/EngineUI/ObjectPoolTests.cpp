// The object pool: what it makes and counts, what it hands back, its
// actions, and the report of releasing the element on top twice.
#include <gtest/gtest.h>

#include "ContainerTestItems.h"
#include "Managed/EngineUI/ObjectPool.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Tests/Support/LogCapture.h"

namespace
{
using containeritems::Item;
using ItemList = ostrac::List<ostrac::Ref<Item>>;
using ListPool = MoxelEngine::UI::ObjectPool<ItemList>;
using MoxelEngine::Events::MoxelAction;
using ostrac::Ref;

// A global because the counting action is a plain function without state; the test that uses it
// resets it first.
int g_Got = 0;
void CountGet(ItemList*) { ++g_Got; }
void Empty(ItemList* list) { list->Clear(); }

TEST(ObjectPool, ReleasedElementsAreHandedOutAgainAndOnlyNewOnesAreCounted)
{
    g_Got = 0;
    // The first action runs on Get and the second on Release; null leaves that side without one.
    Ref<ListPool> pool = ostrac::New<ListPool>(MoxelAction<ItemList*>::Create(&CountGet), nullptr);
    Ref<ItemList> first = pool->Get();
    ASSERT_TRUE(first);
    EXPECT_EQ(1, pool->countAll());
    pool->Release(first.Get());
    // The list handed out here is not released again, so the pool is empty and the next Get has to
    // make a new one.
    EXPECT_EQ(first.Get(), pool->Get().Get());
    EXPECT_EQ(1, pool->countAll());

    Ref<ItemList> second = pool->Get();
    EXPECT_NE(first.Get(), second.Get());
    EXPECT_EQ(2, pool->countAll());
    // The action runs for reused lists too: two new ones and one reuse make 3.
    EXPECT_EQ(3, g_Got);
}

TEST(ObjectPool, AListPoolThatEmptiesOnReleaseHandsOutEmptyLists)
{
    Ref<ListPool> pool = ostrac::New<ListPool>(nullptr, MoxelAction<ItemList*>::Create(&Empty));
    Ref<ItemList> list = pool->Get();
    list->Add(containeritems::MakeItem("a"));
    list->Add(containeritems::MakeItem("b"));
    pool->Release(list.Get());
    Ref<ItemList> again = pool->Get();
    EXPECT_EQ(list.Get(), again.Get());
    EXPECT_EQ(0, again->Count());
}

TEST(ObjectPool, ReleasingTheTopElementTwiceIsReportedOnceAndStillDone)
{
    LogCapture log;
    Ref<ListPool> pool = ostrac::New<ListPool>(nullptr, nullptr);
    Ref<ItemList> a = pool->Get();
    Ref<ItemList> b = pool->Get();
    pool->Release(a.Get());
    // The element is pushed again despite the report, so the pool now holds it twice.
    pool->Release(a.Get());
    EXPECT_EQ(1u, log.Count("Internal error. Trying to destroy object that is already released to pool."));
    EXPECT_EQ(2, pool->GetReleasedCount());
    // Not on top: not noticed.
    pool->Release(b.Get());
    // Only the top is compared, and that is b now. The pool holds a, a, b, a from the bottom up,
    // so the next two Gets give a and then b.
    pool->Release(a.Get());
    EXPECT_EQ(1u, log.Count("already released to pool"));
    EXPECT_EQ(4, pool->GetReleasedCount());
    EXPECT_EQ(a.Get(), pool->Get().Get());
    EXPECT_EQ(b.Get(), pool->Get().Get());
}
} // namespace
