// Tests of the GI key set: normalisation, the content hash as a chain over
// sorted keys, lookups, erasing, and the one-pass difference.
#include <gtest/gtest.h>

#include "Runtime/GI/Enlighten/GIKeySet.h"
#include "Runtime/Support/SpookyHash.h"

namespace
{
// Checks sets of hash-keyed records: a content hash that ignores insertion order and duplicates,
// lookups and erasing by exact key, and the difference of two sets. The three keys ascend from A
// to C, and B and C share their first word, so only the second word separates them. Adding a
// record makes the hash stale, and GetHash brings it up to date. Expected hashes come from
// ChainedKeyHash, which hashes keys just as they are listed, so its callers must list them sorted
// and without repeats.
const Hash128 kKeyA(1, 9);
const Hash128 kKeyB(2, 0);
const Hash128 kKeyC(2, 5);

// The two words are both seed and result of SpookyHash128, so each key is hashed on top of the
// ones before it and the order matters. An empty list gives zero.
Hash128 ChainedKeyHash(std::initializer_list<Hash128> keys)
{
    uint64_t first = 0;
    uint64_t second = 0;
    for (const Hash128& key : keys)
        SpookyHash128(key.bytes, sizeof(key.bytes), &first, &second);
    return Hash128(first, second);
}
}  // namespace

TEST(GIKeySet, ADuplicateKeyHashesAsOneRecord)
{
    GIKeySet<GIKeyRecord> set;
    set.Add({kKeyA});
    set.Add({kKeyA});
    EXPECT_EQ(ChainedKeyHash({kKeyA}), set.GetHash());
    // Read after GetHash, by when the two equal records must have been merged into one.
    EXPECT_EQ(1u, set.Size());
}

TEST(GIKeySet, TheHashIsAChainOverTheKeysInKeyOrder)
{
    GIKeySet<GIKeyRecord> forward;
    GIKeySet<GIKeyRecord> backward;
    for (const Hash128& key : {kKeyA, kKeyB, kKeyC})
        forward.Add({key});
    for (const Hash128& key : {kKeyC, kKeyB, kKeyA})
        backward.Add({key});
    EXPECT_EQ(ChainedKeyHash({kKeyA, kKeyB, kKeyC}), forward.GetHash());
    EXPECT_TRUE(forward.Equals(backward));
}

TEST(GIKeySet, AFreshSetIsEmptyWithHashZero)
{
    GIKeySet<GIKeyRecord> set;
    EXPECT_FALSE(set.NeedsNormalise());
    // Zero is already the right hash of an empty set, so nothing is pending.
    EXPECT_FALSE(set.HashStale());
    EXPECT_EQ(Hash128(), set.GetHash());
}

TEST(GIKeySet, TheHashIsKeptUntilAChange)
{
    GIKeySet<GIKeyRecord> set;
    set.Add({kKeyA});
    const Hash128 one = set.GetHash();
    EXPECT_FALSE(set.HashStale());
    set.Add({kKeyB});
    // Checked before GetHash is called again, since that call clears the flag.
    EXPECT_TRUE(set.HashStale());
    EXPECT_NE(one, set.GetHash());
}

TEST(GIKeySet, FindAnswersOnlyEqualKeys)
{
    GIKeySet<GIKeyValueRecord> set;
    // Added out of key order on purpose: Find must still work.
    set.Add({kKeyC, 3});
    set.Add({kKeyA, 1});
    ASSERT_NE(nullptr, set.Find(kKeyA));
    EXPECT_EQ(1, set.Find(kKeyA)->value);
    EXPECT_EQ(3, set.Find(kKeyC)->value);
    // A search by order for B ends next to C, so Find must compare the whole key and not trust the
    // position.
    EXPECT_EQ(nullptr, set.Find(kKeyB)) << "same first word, smaller second word";
    // This key and the next lie before the first record and past the last, where a search ends
    // without a record to compare.
    EXPECT_EQ(nullptr, set.Find(Hash128(0, 0)));
    EXPECT_EQ(nullptr, set.Find(Hash128(~0ull, ~0ull)));
}

TEST(GIKeySet, ErasingTheOnlyRecordLeavesHashZero)
{
    GIKeySet<GIKeyRecord> set;
    set.Add({kKeyA});
    // Makes sure the hash was not zero before, so the zero below comes from erasing.
    ASSERT_NE(Hash128(), set.GetHash());
    set.Erase(kKeyA);
    EXPECT_TRUE(set.Empty());
    EXPECT_EQ(Hash128(), set.GetHash());
}

TEST(GIKeySet, ErasingAMissingKeyChangesNothing)
{
    GIKeySet<GIKeyRecord> set;
    set.Add({kKeyA});
    set.Add({kKeyC});
    const Hash128 before = set.GetHash();
    set.Erase(kKeyB);
    // B would belong between A and C, so the search ends at a neighbour, which must not be erased.
    // As nothing changed, the kept hash stays valid.
    EXPECT_FALSE(set.HashStale());
    EXPECT_EQ(before, set.GetHash());
    EXPECT_EQ(2u, set.Size());
}

TEST(GIKeySet, ErasingAMiddleRecordKeepsTheOthersFindable)
{
    GIKeySet<GIKeyRecord> set;
    for (const Hash128& key : {kKeyA, kKeyB, kKeyC})
        set.Add({key});
    set.Erase(kKeyA);
    EXPECT_EQ(nullptr, set.Find(kKeyA));
    EXPECT_NE(nullptr, set.Find(kKeyB));
    EXPECT_NE(nullptr, set.Find(kKeyC));
    // The hash must equal a fresh chain over B and C. Filling the gap with the last record would
    // put C before B, so the key order must be kept, or restored before hashing.
    EXPECT_EQ(ChainedKeyHash({kKeyB, kKeyC}), set.GetHash());
}

TEST(GIKeySet, ClearFreesTheRecords)
{
    GIKeySet<GIKeyRecord> set;
    set.Add({kKeyA});
    set.Clear();
    // Marks the set changed so that a zero hash must come from the empty records, not from a value
    // kept earlier.
    set.MarkChanged();
    EXPECT_TRUE(set.Empty());
    EXPECT_EQ(Hash128(), set.GetHash());
}

TEST(GIKeySetDifference, ReportsAddedAndRemovedRecords)
{
    struct Case
    {
        const char* name;
        std::vector<Hash128> current;
        std::vector<Hash128> wanted;
        std::vector<Hash128> added;
        std::vector<Hash128> removed;
    };
    // Added means wanted but not current, removed the opposite. Both lists come out in key order
    // whatever the insertion order: C, A, B is reported as A, B, C.
    const Case cases[] = {
        {"two empty sets", {}, {}, {}, {}},
        {"nothing set up yet", {}, {kKeyC, kKeyA, kKeyB}, {kKeyA, kKeyB, kKeyC}, {}},
        {"everything unwanted", {kKeyB, kKeyA}, {}, {}, {kKeyA, kKeyB}},
        {"{A, B} against {B, C}", {kKeyA, kKeyB}, {kKeyB, kKeyC}, {kKeyC}, {kKeyA}},
        {"equal sets in other orders", {kKeyA, kKeyC}, {kKeyC, kKeyA}, {}, {}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        GIKeySet<GIKeyRecord> current;
        GIKeySet<GIKeyRecord> wanted;
        for (const Hash128& key : test.current)
            current.Add({key});
        for (const Hash128& key : test.wanted)
            wanted.Add({key});
        GIKeyChanges<GIKeyRecord> changes;
        // The return value counts both lists: {A, B} against {B, C} adds C and removes A, which
        // makes 2.
        EXPECT_EQ(test.added.size() + test.removed.size(), GIKeySet<GIKeyRecord>::Difference(current, wanted, changes));
        // The sizes are asserted, not just expected, because the loop below indexes both lists.
        ASSERT_EQ(test.added.size(), changes.added.size());
        for (size_t index = 0; index < test.added.size(); ++index)
            EXPECT_EQ(test.added[index], changes.added[index].key);
        ASSERT_EQ(test.removed.size(), changes.removed.size());
        for (size_t index = 0; index < test.removed.size(); ++index)
            EXPECT_EQ(test.removed[index], changes.removed[index].key);
    }
}

TEST(GIKeySetDifference, PayloadsAreNotCompared)
{
    GIKeySet<GIKeyValueRecord> current;
    GIKeySet<GIKeyValueRecord> wanted;
    current.Add({kKeyA, 1});
    wanted.Add({kKeyA, 2});
    GIKeyChanges<GIKeyValueRecord> changes;
    // Value 1 against 2 under the same key is no difference, so a caller that must notice a
    // changed payload has to make it part of the key.
    EXPECT_EQ(0u, GIKeySet<GIKeyValueRecord>::Difference(current, wanted, changes));
    EXPECT_TRUE(changes.added.empty());
    EXPECT_TRUE(changes.removed.empty());
}

TEST(GIKeySetDifference, RecordsCarryTheirPayloads)
{
    GIKeySet<GIKeyGuidValueRecord> current;
    GIKeySet<GIKeyGuidValueRecord> wanted;
    current.Add({kKeyA, Geo::GeoGuid{4, 4}, 40});
    wanted.Add({kKeyB, Geo::GeoGuid{5, 5}, 50});
    GIKeyChanges<GIKeyGuidValueRecord> changes;
    EXPECT_EQ(2u, GIKeySet<GIKeyGuidValueRecord>::Difference(current, wanted, changes));
    ASSERT_EQ(1u, changes.added.size());
    // Added records are taken from the wanted set and removed ones from the current set, each with
    // its own guid and value.
    EXPECT_EQ((Geo::GeoGuid{5, 5}), changes.added[0].guid);
    EXPECT_EQ(50, changes.added[0].value);
    ASSERT_EQ(1u, changes.removed.size());
    EXPECT_EQ(40, changes.removed[0].value);
}
