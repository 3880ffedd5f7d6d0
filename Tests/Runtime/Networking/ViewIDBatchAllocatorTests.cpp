// The view-ID batch allocator: batch counts for a minimum, who owns an ID on
// a server and on a client, and the bounds on batches from the network.
#include <gtest/gtest.h>

#include "Platform/NetworkKit/BitStream.h"
#include "Runtime/Networking/NetworkViewID.h"
#include "Runtime/Networking/ViewIDBatchAllocator.h"

namespace
{
NetworkViewID Allocated(uint32_t id) { return NetworkViewID(0, id, NetworkViewID::kAllocatedViewID); }
}  // namespace

TEST(ViewIDBatchAllocator, GivesEnoughBatchesForTheMinimumCount)
{
    struct Case
    {
        int32_t minimum;
        uint32_t batchSize;
        uint32_t batches;
    };
    const Case cases[] = {{100, 50, 2}, {101, 50, 3}, {1, 50, 1}, {50, 50, 1},
                          {51, 50, 2},  {100, 0, 1},  {0, 50, 1}, {-5, 50, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(c.batches, ViewIDBatchAllocator::BatchesForMinimumCount(c.minimum, c.batchSize))
            << c.minimum << " of " << c.batchSize;
}

TEST(ViewIDBatchAllocator, AServerNamesTheOwnerOfEachBatchItNumbered)
{
    ViewIDBatchAllocator allocator;
    uint32_t batch = 99;
    ASSERT_TRUE(allocator.AllocateBatch(0, batch));
    EXPECT_EQ(0u, batch);
    ASSERT_TRUE(allocator.AllocateBatch(1, batch));
    EXPECT_EQ(1u, batch);
    ASSERT_TRUE(allocator.AllocateBatch(1, batch));
    EXPECT_EQ(2u, batch);

    EXPECT_EQ(0, allocator.FindOwner(Allocated(49)));
    EXPECT_EQ(1, allocator.FindOwner(Allocated(50)));
    EXPECT_EQ(1, allocator.FindOwner(Allocated(149)));
    EXPECT_EQ(-1, allocator.FindOwner(Allocated(150))) << "a batch never numbered";
    EXPECT_EQ(0, allocator.FindOwner(NetworkViewID(3, 150, NetworkViewID::kSceneViewID))) << "scene IDs";
}

TEST(ViewIDBatchAllocator, AClientOwnsItsBatchesAndGivesTheRestToTheServer)
{
    ViewIDBatchAllocator allocator;
    allocator.Reset(50, 100, 0, 1);
    ASSERT_TRUE(allocator.AddBatch(2));
    ASSERT_TRUE(allocator.AddBatch(3));
    ASSERT_EQ(2u, allocator.GetFreeRanges().size());
    EXPECT_EQ(100u, allocator.GetFreeRanges()[0].firstID);
    EXPECT_EQ(50u, allocator.GetFreeRanges()[0].count);

    EXPECT_EQ(1, allocator.FindOwner(Allocated(100)));
    EXPECT_EQ(1, allocator.FindOwner(Allocated(199)));
    EXPECT_EQ(0, allocator.FindOwner(Allocated(200))) << "a batch it never received names the server";
    EXPECT_EQ(0, allocator.FindOwner(Allocated(0)));
}

TEST(ViewIDBatchAllocator, ResetForgetsEverything)
{
    ViewIDBatchAllocator allocator;
    uint32_t batch = 0;
    allocator.AllocateBatch(1, batch);
    allocator.AddBatch(4);
    allocator.AddPendingRequest();
    allocator.Reset(10, 20, 3, 4);
    EXPECT_TRUE(allocator.GetBatchOwners().empty());
    EXPECT_TRUE(allocator.GetOwnBatches().empty());
    EXPECT_TRUE(allocator.GetFreeRanges().empty());
    EXPECT_EQ(0, allocator.GetPendingRequests());
    EXPECT_EQ(10u, allocator.GetBatchSize());
    EXPECT_EQ(3, allocator.GetServerPlayer());
    EXPECT_EQ(4, allocator.GetOwnPlayer());
}

TEST(ViewIDBatchAllocator, BatchesBeyondThePackedFormOrThePlayersShareAreRefused)
{
    ViewIDBatchAllocator client;
    const uint32_t lastBatch = static_cast<uint32_t>(ViewIDBatchAllocator::kAllocatedIDLimit / 50) - 1;
    EXPECT_TRUE(client.AddBatch(lastBatch));
    EXPECT_FALSE(client.AddBatch(lastBatch + 1));
    EXPECT_FALSE(client.AddBatch(UINT32_MAX));
    EXPECT_EQ(1u, client.GetOwnBatches().size());
    // The last ID of the last batch still has a packed form.
    RakNet::BitStream stream;
    EXPECT_TRUE(Allocated((lastBatch + 1) * 50 - 1).Write(stream));

    ViewIDBatchAllocator server;
    server.SetMaxBatchesPerPlayer(2);
    uint32_t batch = 0;
    EXPECT_TRUE(server.AllocateBatch(1, batch));
    EXPECT_TRUE(server.AllocateBatch(1, batch));
    EXPECT_FALSE(server.AllocateBatch(1, batch));
    EXPECT_EQ(1u, batch) << "a refused batch leaves the number as it was";
    EXPECT_TRUE(server.AllocateBatch(2, batch)) << "other players keep their share";
    EXPECT_EQ(3u, server.GetBatchOwners().size());
}
