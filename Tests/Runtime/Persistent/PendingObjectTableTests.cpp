// The pending-object table: growth, shrinking and lookups across rehashes.
#include <gtest/gtest.h>

#include "Runtime/Persistent/PendingObjectTable.h"

namespace
{
// Only the key is set; the table tests look at nothing else.
PendingObject Entry(int32_t instanceID)
{
    PendingObject entry;
    entry.instanceID = instanceID;
    return entry;
}

// 16 entries fill exactly half of 32 buckets and do not grow the table; the 17th does. 1000
// entries are more than half of 1024, hence 2048.
TEST(PendingObjectTable, GrowsPastHalfFullAndShrinksBelowAFifthButNotUnder32)
{
    PendingObjectTable table;
    EXPECT_EQ(32u, table.GetBucketCount());
    for (int32_t id = 2; id <= 32; id += 2)
        ASSERT_NE(nullptr, table.Insert(Entry(id)));
    EXPECT_EQ(32u, table.GetBucketCount());
    table.Insert(Entry(34));
    EXPECT_EQ(64u, table.GetBucketCount());
    for (int32_t id = 36; id <= 2000; id += 2)
        table.Insert(Entry(id));
    EXPECT_EQ(1000u, table.size());
    EXPECT_EQ(2048u, table.GetBucketCount());

    // Erases 995 entries and leaves 1992 to 2000. Five entries are under a fifth of 32, yet 32 is
    // the floor.
    for (int32_t id = 2; id <= 1990; id += 2)
        ASSERT_TRUE(table.Erase(id));
    EXPECT_EQ(5u, table.size());
    EXPECT_EQ(32u, table.GetBucketCount());
    size_t visited = 0;
    table.ForEach([&](const PendingObject& entry) { visited += entry.instanceID > 1990 ? 1 : 0; });
    EXPECT_EQ(5u, visited);
    // The survivors have been moved by each rehash on the way down and must still be found.
    for (int32_t id = 1992; id <= 2000; id += 2)
        EXPECT_NE(nullptr, table.Find(id)) << id;
    EXPECT_EQ(nullptr, table.Find(1990));
    EXPECT_FALSE(table.Erase(1990));
}

TEST(PendingObjectTable, ErasedBucketsDoNotHideLaterEntriesOrFillTheTable)
{
    PendingObjectTable table;
    // Many inserts and erases at a steady size: erased markers are purged
    // instead of growing the table.
    for (int32_t id = 2; id < 20000; id += 2)
    {
        table.Insert(Entry(id));
        // From ID 10 on, each insert is paired with erasing the ID four places back, starting with
        // 2. Every round then ends with four live entries, such as 4, 6, 8 and 10.
        if (id >= 10)
        {
            ASSERT_TRUE(table.Erase(id - 8));
        }
        ASSERT_NE(nullptr, table.Find(id));
    }
    EXPECT_EQ(4u, table.size());
    EXPECT_EQ(32u, table.GetBucketCount());
}

// -1 and -2 mark buckets, so they cannot be keys. Looking up -1 must not match a marked bucket.
// 100 entries grow the table to 256 buckets, and Reset brings it back to 32.
TEST(PendingObjectTable, TheMarkerKeysAreRefusedAndResetEmptiesIt)
{
    PendingObjectTable table;
    EXPECT_EQ(nullptr, table.Insert(Entry(-1)));
    EXPECT_EQ(nullptr, table.Insert(Entry(-2)));
    EXPECT_EQ(nullptr, table.Find(-1));
    for (int32_t id = 2; id <= 200; id += 2)
        table.Insert(Entry(id));
    table.Reset();
    EXPECT_TRUE(table.empty());
    EXPECT_EQ(32u, table.GetBucketCount());
    EXPECT_EQ(nullptr, table.Find(100));
}
}  // namespace
