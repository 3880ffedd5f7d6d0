// Handle generations, free-list order and refused frees.
#include <gtest/gtest.h>

#include "Tests/Support/LogCapture.h"
#include "Runtime/Support/VersionedHandlePool.h"

// Follows handles through allocation, freeing and reuse. A handle carries its generation in the
// top 8 bits and its slot in the lower 24, with slots counted from 1. Reusing a freed slot gives
// the next generation, which is how an old handle to the same slot is told apart; fresh slots are
// taken once no freed one is left.
TEST(VersionedHandlePool, ReuseRaisesTheGeneration)
{
    VersionedHandlePool pool(kMemUtilityId);
    uint32_t first = pool.Allocate();
    EXPECT_EQ(0x01000001u, first);
    EXPECT_EQ(0x01000002u, pool.Allocate());
    pool.Free(first);
    uint32_t again = pool.Allocate();
    EXPECT_EQ(0x02000001u, again);
    EXPECT_FALSE(pool.IsValid(first));
    EXPECT_TRUE(pool.IsValid(again));
    EXPECT_EQ(0x01000003u, pool.Allocate());
}

TEST(VersionedHandlePool, FreeAllPutsTheHighestSlotAtTheFreeHead)
{
    VersionedHandlePool pool(kMemUtilityId);
    uint32_t handles[3] = {pool.Allocate(), pool.Allocate(), pool.Allocate()};
    // All three slots come back one generation higher, the last one first; the fourth allocation
    // finds the free list empty and opens slot 4.
    pool.FreeAll();
    for (uint32_t handle : handles)
        EXPECT_FALSE(pool.IsValid(handle));
    EXPECT_EQ(0x02000003u, pool.Allocate());
    EXPECT_EQ(0x02000002u, pool.Allocate());
    EXPECT_EQ(0x02000001u, pool.Allocate());
    EXPECT_EQ(0x01000004u, pool.Allocate());
}

TEST(VersionedHandlePool, IndexFormsShareTheSlots)
{
    VersionedHandlePool pool(kMemUtilityId);
    EXPECT_EQ(1u, pool.AllocateIndex());
    EXPECT_EQ(2u, pool.AllocateIndex());
    pool.FreeIndex(1);
    // Slot 1 was handed out and freed by bare index, yet its generation rose all the same.
    EXPECT_EQ(0x02000001u, pool.Allocate());
    EXPECT_TRUE(pool.IsValid(0x01000002u));
}

TEST(VersionedHandlePool, GenerationWrapsAfter256Reuses)
{
    VersionedHandlePool pool(kMemUtilityId);
    uint32_t first = pool.Allocate();
    uint32_t current = first;
    // The 8-bit generation starts at 1 and returns to it after 256 steps, so the very first handle
    // becomes valid again. The handle stays nonzero throughout because its slot is 1.
    for (int reuse = 1; reuse <= 256; ++reuse)
    {
        pool.Free(current);
        current = pool.Allocate();
        ASSERT_NE(0u, current);
        EXPECT_EQ(reuse == 256, pool.IsValid(first)) << "reuse " << reuse;
    }
    EXPECT_EQ(first, current);
}

TEST(VersionedHandlePool, HandlesNotInUseAreRefusedWithoutHarm)
{
    LogCapture capture;
    VersionedHandlePool pool(kMemUtilityId);
    uint32_t a = pool.Allocate();
    uint32_t b = pool.Allocate();
    pool.Free(a);
    pool.Free(a);            // twice
    pool.Free(0);            // the reserved slot
    pool.Free(0x01000063u);  // beyond the slots
    pool.Free(b + 0x01000000u);  // a generation not handed out
    pool.FreeIndex(0);
    pool.FreeIndex(1);       // already free
    pool.FreeIndex(99);
    // One message for each of the seven refused calls; the first Free of a is accepted silently.
    EXPECT_EQ(7u, capture.Writes().size());
    EXPECT_FALSE(pool.IsValid(0));
    EXPECT_FALSE(pool.IsValid(0x00FFFFFFu));

    // The free list is intact: one slot free, then fresh ones.
    EXPECT_TRUE(pool.IsValid(b));
    // Had the second Free of a linked slot 1 again, the next two allocations would both return
    // that slot.
    EXPECT_EQ(0x02000001u, pool.Allocate());
    EXPECT_EQ(0x01000003u, pool.Allocate());
}
