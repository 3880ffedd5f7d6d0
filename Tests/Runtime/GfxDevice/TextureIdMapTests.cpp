// The texture-ID map's table: Jenkins hashing, growth before the load
// reaches one half, shrinking after removals, probing past removed entries,
// the reserved keys, and clearing.
#include <gtest/gtest.h>

#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Tests/Support/LogCapture.h"

// Fixed literals are used instead of a second implementation, so a change to any shift or constant
// in the hash shows up here.
TEST(TextureIdMap, HashesWithRobertJenkinsThirtyTwoBitHash)
{
    // Values of the published function.
    EXPECT_EQ(0x6b4ed927u, JenkinsHash32(0));
    EXPECT_EQ(0xb48681b6u, JenkinsHash32(1));
}

// The load is tested with the new entry counted in: 15 / 32 is about 0.47 and fits, 16 / 32 is
// exactly one half and doubles the table first.
TEST(TextureIdMap, GrowsByDoublingBeforeAnInsertBringsTheLoadToOneHalf)
{
    TextureIdHashMap map;
    EXPECT_EQ(TextureIdHashMap::kMinimumBuckets, map.GetBucketCount());
    for (uint64_t key = 1; key <= 15; ++key)
        map.Set(key, static_cast<intptr_t>(key * 10));
    EXPECT_EQ(32u, map.GetBucketCount()) << "15 of 32 is under one half";
    map.Set(16, 160);
    EXPECT_EQ(64u, map.GetBucketCount()) << "the 16th would make one half";
    // Growing moves the entries to new buckets, so each key is looked up again with its value.
    for (uint64_t key = 1; key <= 16; ++key)
    {
        ASSERT_NE(nullptr, map.Find(key)) << key;
        EXPECT_EQ(static_cast<intptr_t>(key * 10), *map.Find(key));
    }
}

TEST(TextureIdMap, ShrinksOnlyAfterRemovalsAndNotBelowThirtyTwoBuckets)
{
    TextureIdHashMap map;
    // Doubling happens at the 16th, 32nd and 64th key, giving 64, 128 and 256 buckets; 100 keys
    // stay under 128, half of 256.
    for (uint64_t key = 1; key <= 100; ++key)
        map.Set(key, 1);
    ASSERT_EQ(256u, map.GetBucketCount());
    for (uint64_t key = 1; key <= 97; ++key)
        map.Remove(key);
    EXPECT_EQ(256u, map.GetBucketCount()) << "removing never resizes by itself";
    // Refill with deleted slots until the next insert would reach one half.
    uint64_t next = 1000;
    // Removed buckets weigh on the load like live ones, so the 3 keys left and up to 97 removed
    // ones bring the table near its limit of 128 early. Only a resize ends the loop.
    while (map.GetBucketCount() == 256u)
        map.Set(next++, 2);
    EXPECT_LT(map.GetBucketCount(), 256u) << "few live entries: the resize shrank the table";
    EXPECT_GE(map.GetBucketCount(), TextureIdHashMap::kMinimumBuckets);
    // A resize carries over live entries only, which is how the markers of removed ones disappear.
    EXPECT_EQ(0u, map.GetDeletedCount());
    for (uint64_t key = 98; key <= 100; ++key)
        EXPECT_NE(nullptr, map.Find(key)) << key;
}

// Removal must leave a marker instead of an empty bucket. A search stops at an empty bucket, so
// keys that had probed past the removed one would be lost.
TEST(TextureIdMap, FindsEntriesPastRemovedOnesAndReusesRemovedBuckets)
{
    TextureIdHashMap map;
    // Many keys so that some share probe paths.
    for (uint64_t key = 1; key <= 14; ++key)
        map.Set(key, static_cast<intptr_t>(key));
    for (uint64_t key = 1; key <= 14; key += 2)
        EXPECT_TRUE(map.Remove(key));
    EXPECT_FALSE(map.Remove(1)) << "removed already";
    for (uint64_t key = 2; key <= 14; key += 2)
        ASSERT_NE(nullptr, map.Find(key)) << key;
    const size_t deleted = map.GetDeletedCount();
    map.Set(3, 33);
    // Key 3 may land in a removed bucket or in an empty one, so the count of removed buckets may
    // fall or stay but must not rise.
    EXPECT_LE(map.GetDeletedCount(), deleted);
    EXPECT_EQ(33, *map.Find(3));
    EXPECT_EQ(nullptr, map.Find(5));
}

// These two key values mark a bucket as empty or removed. Stored as real keys, they would make
// their bucket look unused, so Set returns false and the size stays 0.
TEST(TextureIdMap, RefusesTheReservedKeysWithAnError)
{
    LogCapture log;
    TextureIdHashMap map;
    EXPECT_FALSE(map.Set(TextureIdHashMap::kEmptyKey, 1));
    EXPECT_FALSE(map.Set(TextureIdHashMap::kDeletedKey, 1));
    EXPECT_EQ(0u, map.GetSize());
    EXPECT_NE(std::string::npos, log.Text().find("reserved key"));
}

TEST(TextureIdMap, TheDeviceWideMapKeepsEntriesWhoseValueIsZero)
{
    CreateTextureIdMap();
    EXPECT_FALSE(TextureIdMapContains(7));
    // A stored 0 cannot be told from absence by its value, so presence has to be decided by the
    // key.
    TextureIdMapSet(7, 0);
    EXPECT_TRUE(TextureIdMapContains(7));
    EXPECT_EQ(0, TextureIdMapFind(7));
    TextureIdMapSet(-5, 12);
    EXPECT_EQ(12, TextureIdMapFind(-5)) << "negative IDs are keys like any other";
    DestroyTextureIdMap();
}

TEST(TextureIdMap, ClearingEmptiesTheTableWhateverItHeld)
{
    TextureIdHashMap map;
    for (uint64_t key = 1; key <= 100; ++key)
        map.Set(key, static_cast<intptr_t>(key));
    // One removal before clearing makes sure that markers of removed entries are reset along with
    // the live ones, and that the 256 buckets shrink to the minimum.
    map.Remove(3);
    map.Clear();
    EXPECT_EQ(0u, map.GetSize());
    EXPECT_EQ(0u, map.GetDeletedCount());
    EXPECT_EQ(TextureIdHashMap::kMinimumBuckets, map.GetBucketCount());
    EXPECT_EQ(nullptr, map.Find(41));

    // What one device registered is gone for the next one.
    CreateTextureIdMap();
    TextureIdMapSet(41, 77);
    DestroyTextureIdMap();
    CreateTextureIdMap();
    EXPECT_FALSE(TextureIdMapContains(41));
    DestroyTextureIdMap();
}
