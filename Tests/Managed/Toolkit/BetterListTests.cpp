// The toolkit's growable list: growth, the buffer handed over by ToArray,
// insertion and removal, the stable sort and the enumerator that re-reads
// the list at every step.
#include <gtest/gtest.h>

#include <vector>

#include "Managed/Engine/Vector3.h"
#include "Managed/Toolkit/Core/BetterList.h"
#include "Platform/ScriptRuntime/String.h"
#include "Tests/Runtime/Bindings/BindingTestFixture.h"

using toolkit::BetterList;

namespace
{
std::vector<int32_t> Elements(const BetterList<int32_t>& list)
{
    std::vector<int32_t> elements;
    // Stops at size, not at the buffer's length, because slots past the count can hold old values.
    for (int32_t i = 0; i < list.size; ++i)
        elements.push_back(list[i]);
    return elements;
}

// Built through Add, so a short list has a buffer of 32 slots, which the capacity checks below
// rely on.
BetterList<int32_t> ListOf(std::initializer_list<int32_t> values)
{
    BetterList<int32_t> list;
    for (int32_t value : values)
        list.Add(value);
    return list;
}

TEST(BetterList, GrowsToThirtyTwoThenDoubles)
{
    BetterList<int32_t> list;
    EXPECT_FALSE(list.buffer);
    list.Add(1);
    EXPECT_EQ(32, list.buffer.Length());
    // Fills the buffer to its last slot without growing it; only the 33rd element forces the step
    // to 64, and the earlier elements must survive the move.
    for (int32_t i = 2; i <= 32; ++i)
        list.Add(i);
    EXPECT_EQ(32, list.buffer.Length());
    list.Add(33);
    EXPECT_EQ(64, list.buffer.Length());
    EXPECT_EQ(33, list.size);
    EXPECT_EQ(33, list[32]);
    EXPECT_EQ(1, list[0]);
}

TEST(BetterList, ToArrayHandsOverItsOwnTrimmedBuffer)
{
    BetterList<int32_t> empty;
    // An empty list gives a null array, not one of length zero, so callers have to check before
    // using it.
    EXPECT_FALSE(empty.ToArray());
    EXPECT_FALSE(empty.buffer);

    BetterList<int32_t> five = ListOf({1, 2, 3, 4, 5});
    // Trimming 32 slots to 5 needs a new array, which then becomes the list's own buffer. The
    // caller shares it with the list, so a write through one is seen by the other.
    const ostrac::ArrayBase* before = five.buffer.GetObject();
    ostrac::Array<int32_t> array = five.ToArray();
    ASSERT_TRUE(array);
    EXPECT_EQ(5, array.Length());
    EXPECT_NE(before, array.GetObject());
    EXPECT_EQ(five.buffer.GetObject(), array.GetObject());

    // Already exact: the same array stays.
    EXPECT_EQ(array.GetObject(), five.ToArray().GetObject());
}

TEST(BetterList, TrimOfAnEmptyListDropsTheBuffer)
{
    BetterList<int32_t> list = ListOf({1});
    // Clear alone keeps the buffer; it is Trim that drops it once the count is 0.
    list.Clear();
    list.Trim();
    EXPECT_FALSE(list.buffer);
}

TEST(BetterList, InsertAtOrPastTheCountAppends)
{
    struct Case
    {
        int32_t index;
        std::vector<int32_t> expected;
    };
    // Index 3 equals the count and 6 lies beyond it. Both put the 9 in slot 3, so no gap is left.
    const Case kCases[] = {
        {0, {9, 1, 2, 3}},
        {1, {1, 9, 2, 3}},
        {3, {1, 2, 3, 9}},
        {6, {1, 2, 3, 9}},
    };
    for (const Case& c : kCases)
    {
        BetterList<int32_t> list = ListOf({1, 2, 3});
        list.Insert(c.index, 9);
        EXPECT_EQ(c.expected, Elements(list)) << c.index;
    }
}

TEST(BetterList, ClearKeepsTheCapacityAndTheOldSlots)
{
    BetterList<int32_t> list = ListOf({7, 8});
    list.Clear();
    EXPECT_EQ(0, list.size);
    EXPECT_EQ(32, list.buffer.Length());
    // Indexing isn't limited by size, so the old 7 can still be read, while Contains searches only
    // the counted elements and misses it.
    EXPECT_EQ(7, list[0]);
    EXPECT_FALSE(list.Contains(7));
    list.Release();
    EXPECT_FALSE(list.buffer);
}

TEST(BetterList, RemovalClearsTheSlotAndKeepsTheOthersInOrder)
{
    BetterList<int32_t> only = ListOf({4});
    EXPECT_TRUE(only.Remove(4));
    EXPECT_EQ(0, only.size);
    // Reads the slot just past the count, which removing the only element has reset to 0.
    EXPECT_EQ(0, only[0]);
    EXPECT_FALSE(only.Remove(4));

    BetterList<int32_t> five = ListOf({1, 2, 3, 4, 5});
    EXPECT_TRUE(five.Remove(3));
    EXPECT_EQ((std::vector<int32_t>{1, 2, 4, 5}), Elements(five));
    // The slot past the new count still holds the old last element.
    EXPECT_EQ(5, five[4]);
    five.RemoveAt(0);
    EXPECT_EQ((std::vector<int32_t>{2, 4, 5}), Elements(five));
    // Three elements remain, so index 3 is out of range and the call changes nothing.
    five.RemoveAt(3);
    EXPECT_EQ((std::vector<int32_t>{2, 4, 5}), Elements(five));
}

TEST(BetterList, ReferencesCompareByObject)
{
    BetterList<ostrac::Ref<ostrac::String>> list;
    const ostrac::Ref<ostrac::String> first = ostrac::String::Create("shelf");
    // Same text in a second object: Contains must tell the two apart, so a match needs the very
    // reference that was added.
    const ostrac::Ref<ostrac::String> same = ostrac::String::Create("shelf");
    list.Add(first);
    EXPECT_TRUE(list.Contains(first));
    EXPECT_FALSE(list.Contains(same));
    EXPECT_TRUE(list.Remove(first));
    EXPECT_FALSE(list[0]);
}

TEST(BetterList, SortKeepsEqualKeysInTheirOrder)
{
    // Tens are the key, units tell equal keys apart.
    BetterList<int32_t> list = ListOf({21, 10, 22, 11, 30, 23, 12});
    // Only the sign and zero matter: 21 and 22 compare as 0 and must keep their order, while 10
    // against 21 gives -1.
    list.Sort([](int32_t a, int32_t b) { return a / 10 - b / 10; });
    EXPECT_EQ((std::vector<int32_t>{10, 11, 12, 21, 22, 23, 30}), Elements(list));
}

TEST(BetterList, TheEnumeratorSeesElementsAppendedDuringTheWalk)
{
    BetterList<int32_t> list = ListOf({1, 2});
    std::vector<int32_t> seen;
    auto walk = list.GetEnumerator();
    while (walk.MoveNext())
    {
        seen.push_back(walk.Current());
        // Appends during the first step. An enumerator that had stored the count of 2 at its start
        // would stop before the 3.
        if (walk.Current() == 1)
            list.Add(3);
    }
    EXPECT_EQ((std::vector<int32_t>{1, 2, 3}), seen);
    EXPECT_FALSE(walk.MoveNext());

    BetterList<int32_t> empty;
    auto none = empty.GetEnumerator();
    EXPECT_FALSE(none.MoveNext());
}

TEST(BetterList, TheEnumeratorCannotBeReset)
{
    BetterList<int32_t> list = ListOf({1});
    auto walk = list.GetEnumerator();
    // RaisedBy runs the call and returns the raised exception, whose class name is then compared.
    const RaisedException raised = RaisedBy([&] { walk.Reset(); });
    EXPECT_EQ("System.NotSupportedException", raised.className);
}

TEST(BetterList, ValuesCompareExactly)
{
    BetterList<MoxelEngine::Vector3> list;
    list.Add(MoxelEngine::Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_TRUE(list.Contains(MoxelEngine::Vector3(1.0f, 2.0f, 3.0f)));
    // The engine's == would call these equal; the list's equality does not.
    EXPECT_FALSE(list.Contains(MoxelEngine::Vector3(1.0f, 2.0f, 3.000001f)));
}
}  // namespace
