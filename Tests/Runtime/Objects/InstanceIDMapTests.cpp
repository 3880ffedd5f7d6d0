// The open-addressing instance-ID map against a reference map.
#include <gtest/gtest.h>

#include <random>
#include <unordered_map>

#include "Runtime/Objects/InstanceIDMap.h"

namespace
{
// Checks InstanceIDMap by pinned hash values, its two marker keys, its bucket count and a long
// random run mirrored in a std::unordered_map. FakeObject makes a distinct pointer from an ID,
// address 16 for 0 and 32 for 1; the tests only compare these pointers.
Object* FakeObject(int32_t id) { return reinterpret_cast<Object*>(static_cast<uintptr_t>(id) * 16 + 16); }
}  // namespace

TEST(InstanceIDMap, JenkinsHashValues)
{
    // Pins the constants and shifts of the six-step mix.
    EXPECT_EQ(0x6B4ED927u, InstanceIDMap::Hash(0));
    EXPECT_EQ(0xB48681B6u, InstanceIDMap::Hash(1));
}

TEST(InstanceIDMap, MarkerKeysAreNeverStored)
{
    InstanceIDMap map(16);
    map.Insert(InstanceIDMap::kEmptyKey, FakeObject(1));
    map.Insert(InstanceIDMap::kDeletedKey, FakeObject(2));
    EXPECT_EQ(0u, map.GetCount());
    EXPECT_EQ(nullptr, map.Find(InstanceIDMap::kEmptyKey));
    EXPECT_FALSE(map.Erase(InstanceIDMap::kDeletedKey));
}

TEST(InstanceIDMap, GrowsPastHalfAndShrinksBackToItsInitialSize)
{
    InstanceIDMap map(16);
    EXPECT_EQ(16u, map.GetBucketCount());
    // The IDs 2 to 18 make nine entries, one more than half of the 16 buckets, so 32 are expected.
    for (int32_t id = 2; id <= 18; id += 2)
        map.Insert(id, FakeObject(id));
    EXPECT_EQ(9u, map.GetCount());
    EXPECT_EQ(32u, map.GetBucketCount());
    for (int32_t id = 2; id <= 18; id += 2)
        EXPECT_EQ(FakeObject(id), map.Find(id));

    // Eight of the nine go. The survivor, 18, has to be found again after the table has shrunk.
    for (int32_t id = 2; id <= 16; id += 2)
        map.Erase(id);
    EXPECT_EQ(16u, map.GetBucketCount());
    EXPECT_EQ(FakeObject(18), map.Find(18));
}

TEST(InstanceIDMap, AgreesWithAReferenceMapOverRandomOperations)
{
    InstanceIDMap map(8);
    std::unordered_map<int32_t, Object*> reference;
    std::mt19937 random(12345);
    std::uniform_int_distribution<int32_t> ids(-3000, 3000);
    for (int step = 0; step < 50000; ++step)
    {
        const int32_t id = ids(random);
        // The reference map would store these two keys and the tested map doesn't, so they are
        // left out.
        if (id == InstanceIDMap::kEmptyKey || id == InstanceIDMap::kDeletedKey)
            continue;
        if (random() % 3 == 0)
        {
            EXPECT_EQ(reference.erase(id) != 0, map.Erase(id));
        }
        else
        {
            // The pointer depends on the step too, so an overwrite that kept the old value would
            // be noticed.
            map.Insert(id, FakeObject(id + step));
            reference[id] = FakeObject(id + step);
        }
    }
    ASSERT_EQ(reference.size(), map.GetCount());
    for (const auto& [id, object] : reference)
        EXPECT_EQ(object, map.Find(id));
    size_t visited = 0;
    map.ForEach([&](Object*) { ++visited; });
    EXPECT_EQ(reference.size(), visited);
}
