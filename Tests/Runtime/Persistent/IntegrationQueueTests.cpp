// The loading thread's hand-over queue: order, growth by blocks, the limit,
// and one producer beside one consumer.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "Runtime/Persistent/IntegrationQueue.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// The size of one queued int32_t; limits and capacities are counted in bytes.
constexpr uint32_t kEntryBytes = 4;

// Pops until the queue reports empty, so it also empties the queue; size checks have to come
// before it.
std::vector<int32_t> DrainAll(IntegrationQueue& queue)
{
    std::vector<int32_t> taken;
    int32_t instanceID = 0;
    while (queue.Pop(instanceID))
        taken.push_back(instanceID);
    return taken;
}
}  // namespace

// A first block of 4096 bytes takes 1024 entries. 1023 pushes leave it one short of full, and the
// 1024th fills it and brings the total to 8192. 4097 entries need 16388 bytes, past 16384, hence
// 32768.
TEST(IntegrationQueue, GrowsByBlocksAndKeepsOrderWhenNothingIsTaken)
{
    struct Case
    {
        int pushes;
        uint32_t expectedCapacity;
    };
    // Totals grow 4096, 8192, 16384; a block is added once one fills up.
    const Case cases[] = {{1, 4096}, {1023, 4096}, {1024, 8192}, {2000, 8192}, {2048, 16384}, {4097, 32768}};
    for (const Case& c : cases)
    {
        IntegrationQueue queue(kMemSerializationId);
        std::vector<int32_t> pushed;
        for (int i = 0; i < c.pushes; ++i)
        {
            // IDs start at 2, so an entry that was never written and reads as 0 cannot pass for a
            // pushed one.
            pushed.push_back(2 * i + 2);
            ASSERT_TRUE(queue.Push(2 * i + 2));
        }
        EXPECT_EQ(c.expectedCapacity, queue.GetTotalCapacity()) << c.pushes << " pushes";
        EXPECT_EQ(c.pushes * kEntryBytes, queue.GetQueuedBytes());
        EXPECT_EQ(pushed, DrainAll(queue)) << c.pushes << " pushes";
        EXPECT_TRUE(queue.IsEmpty());
    }
}

TEST(IntegrationQueue, DrainedBlocksAreFreedAsTheReaderPassesThem)
{
    IntegrationQueue queue(kMemSerializationId);
    for (int i = 0; i < 2000; ++i)
        queue.Push(i);
    ASSERT_EQ(8192u, queue.GetTotalCapacity());
    int32_t instanceID = -1;
    // The first 1024 pops use up the first block, and the next one steps into the second and
    // returns 1024. With the reader past it, the first block is freed: 8192 - 4096 = 4096.
    for (int i = 0; i < 1025; ++i)
        ASSERT_TRUE(queue.Pop(instanceID));
    EXPECT_EQ(1024, instanceID);
    EXPECT_EQ(4096u, queue.GetTotalCapacity());
}

// 5000 entries are 20000 bytes in all, but at most one is waiting at a time. Capacity must follow
// what is waiting, not the total ever pushed.
TEST(IntegrationQueue, ReusesItsBlockWhenTakenAlongTheWay)
{
    IntegrationQueue queue(kMemSerializationId);
    for (int i = 0; i < 5000; ++i)
    {
        ASSERT_TRUE(queue.Push(i));
        int32_t instanceID = -1;
        ASSERT_TRUE(queue.Pop(instanceID));
        ASSERT_EQ(i, instanceID);
    }
    int32_t none = -1;
    EXPECT_FALSE(queue.Pop(none));
    EXPECT_TRUE(queue.IsEmpty());
    EXPECT_LE(queue.GetTotalCapacity(), 8192u);
}

TEST(IntegrationQueue, APushBeyondTheLimitIsRefusedAndLogged)
{
    LogCapture log;
    // A limit of 8 bytes is far below one block, so it has to count queued bytes, not capacity. A
    // refused ID is dropped, and draining makes room for 16.
    IntegrationQueue queue(kMemSerializationId, 2 * kEntryBytes);
    EXPECT_TRUE(queue.Push(10));
    EXPECT_TRUE(queue.Push(12));
    EXPECT_FALSE(queue.Push(14));
    EXPECT_TRUE(log.Contains("object 14 is not handed to the main thread"));
    EXPECT_EQ((std::vector<int32_t>{10, 12}), DrainAll(queue));
    EXPECT_TRUE(queue.Push(16));
}

TEST(IntegrationQueue, OneProducerAndOneConsumerSeeEveryIDInOrder)
{
    // If the consumer lags, up to 800000 bytes can wait. That has to fit the default limit, as the
    // loop below waits for every ID.
    constexpr int kCount = 200000;
    IntegrationQueue queue(kMemSerializationId);
    std::thread producer([&] {
        for (int i = 0; i < kCount; ++i)
            queue.Push(i);
    });
    int expected = 0;
    bool inOrder = true;
    while (expected < kCount)
    {
        int32_t instanceID = -1;
        if (!queue.Pop(instanceID))
        {
            std::this_thread::yield();
            continue;
        }
        // A mismatch is noted without leaving the loop: an early return would destroy a thread
        // that is not joined, which ends the program.
        inOrder &= instanceID == expected;
        ++expected;
    }
    producer.join();
    EXPECT_TRUE(inOrder);
    EXPECT_TRUE(queue.IsEmpty());
}
