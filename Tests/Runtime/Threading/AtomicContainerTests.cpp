// The lock-free stack and queue under contention: nodes pass between threads
// and are reused at once (the case the head tags exist for), and none is lost
// or handed out twice.
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "Runtime/Threading/AtomicQueue.h"
#include "Runtime/Threading/AtomicStack.h"
#include "Runtime/Threading/Thread.h"
#include "Tests/Runtime/Threading/TestDeadline.h"

namespace
{
// Drives AtomicStack and AtomicQueue with nodes that both link through next, while the queue also
// carries payload. The nodes live in arrays owned by the test or its exchange object, and the
// containers only link them. In the threaded tests, thread functions share one exchange object and
// count what they see in atomics. The test joins the threads before it reads the totals, so the
// object outlives its users.
struct TestNode
{
    std::atomic<TestNode*> next{nullptr};
    std::atomic<int> payload{0};
};

using TestStack = AtomicStack<TestNode>;
using TestQueue = AtomicQueue<TestNode, int, &TestNode::payload>;

constexpr int kThreads = 4;
// Makes 256 nodes for 4 threads. A thread holds at most two at a time, so no more than 8 are off
// the stack at once.
constexpr int kNodesPerThread = 64;
constexpr int kOperationsPerThread = 20000;

// Every thread pops a node, marks it held, and pushes it back, alone or as a
// chain of two: a node held by two threads at once, or a lost node, shows.
struct StackExchange
{
    TestStack stack;
    TestNode nodes[kThreads * kNodesPerThread];
    // Number of threads holding the node at the same index; it stays at 0 or 1 while the stack
    // works.
    std::atomic<int> held[kThreads * kNodesPerThread];
    std::atomic<int> doubleHolds{0};
};

// The node has to come from exchange.nodes, since its index is its distance from the start of that
// array.
int IndexOf(StackExchange& exchange, TestNode* node) { return static_cast<int>(node - exchange.nodes); }

void Hold(StackExchange& exchange, TestNode* node)
{
    // fetch_add returns the count before the addition: the first holder gets 0, while a second one
    // at the same time gets 1 and is recorded.
    if (exchange.held[IndexOf(exchange, node)].fetch_add(1) != 0)
        exchange.doubleHolds.fetch_add(1);
}

void Release(StackExchange& exchange, TestNode* node) { exchange.held[IndexOf(exchange, node)].fetch_sub(1); }

void* ExchangeStackNodes(void* data)
{
    StackExchange& exchange = *static_cast<StackExchange*>(data);
    for (int i = 0; i < kOperationsPerThread; ++i)
    {
        TestNode* first = exchange.stack.Pop();
        // An empty stack still uses up one operation, so the loop ends whatever the other threads
        // do.
        if (first == nullptr)
            continue;
        Hold(exchange, first);
        // Even rounds try for a second node and push a chain of two; odd rounds, or a stack that
        // has run empty, push the one node back.
        TestNode* second = i % 2 == 0 ? exchange.stack.Pop() : nullptr;
        if (second == nullptr)
        {
            // The mark comes off before the push. Once the node is on the stack another thread may
            // pop and hold it, and a mark still set would count as a double hold.
            Release(exchange, first);
            exchange.stack.Push(first);
            continue;
        }
        Hold(exchange, second);
        Release(exchange, first);
        Release(exchange, second);
        // PushChain is given only the two ends, so the link between them has to be in place before
        // the chain becomes visible to other threads.
        first->next.store(second);
        exchange.stack.PushChain(first, second);
    }
    return nullptr;
}
} // namespace

TEST(AtomicStack, NodesPassingBetweenThreadsAreNeverLostOrDoubled)
{
    StackExchange exchange;
    for (int i = 0; i < kThreads * kNodesPerThread; ++i)
        exchange.stack.Push(&exchange.nodes[i]);

    Thread threads[kThreads];
    for (Thread& thread : threads)
        thread.Run(ExchangeStackNodes, &exchange);
    for (Thread& thread : threads)
        thread.WaitForExit();

    EXPECT_EQ(0, exchange.doubleHolds.load());
    std::vector<int> seen(kThreads * kNodesPerThread, 0);
    // Drained by one thread after the joins, so plain ints will do. A count of 0 means a lost
    // node, 2 one handed out twice.
    while (TestNode* node = exchange.stack.Pop())
        ++seen[IndexOf(exchange, node)];
    for (int i = 0; i < kThreads * kNodesPerThread; ++i)
        EXPECT_EQ(1, seen[i]) << "node " << i;
}

TEST(AtomicQueue, DequeuedNodesCarryPayloadsInOrder)
{
    TestNode nodes[4];
    // The first node serves as the queue's dummy, so four nodes carry three payloads and the new
    // queue counts as empty.
    TestQueue queue(&nodes[0]);
    EXPECT_EQ(nullptr, queue.Dequeue());
    for (int i = 1; i <= 3; ++i)
        nodes[i].payload.store(i * 10);
    queue.Enqueue(&nodes[1]);
    // The caller links the inside of the chain; EnqueueChain receives its first and last node.
    nodes[2].next.store(&nodes[3]);
    queue.EnqueueChain(&nodes[2], &nodes[3]);

    // The queue hands back its old dummy first, carrying the first payload.
    TestNode* dequeued = queue.Dequeue();
    EXPECT_EQ(&nodes[0], dequeued);
    // No payload was ever stored in the first node, so the 10 was carried over from the second.
    EXPECT_EQ(10, dequeued->payload.load());
    EXPECT_EQ(20, queue.Dequeue()->payload.load());
    EXPECT_EQ(30, queue.Dequeue()->payload.load());
    EXPECT_EQ(nullptr, queue.Dequeue());
}

namespace
{
// Producers take nodes from a shared free stack and enqueue numbered
// payloads; consumers dequeue, count each payload and free the node they got.
struct QueueExchange
{
    static constexpr int kPerProducer = 20000;
    static constexpr int kProducers = 2;
    static constexpr int kConsumers = 2;

    TestNode nodes[256];
    TestStack freeNodes;
    // Declared after nodes because members are initialised in order and the queue starts on the
    // first of them.
    TestQueue queue{&nodes[0]};
    std::atomic<int> received[kProducers * kPerProducer];
    std::atomic<int> producerIndex{0};
    std::atomic<int> consumed{0};
};

void* ProduceIntoQueue(void* data)
{
    QueueExchange& exchange = *static_cast<QueueExchange*>(data);
    // Gives each producer its own number, 0 or 1, and with it its own range of payloads.
    const int producer = exchange.producerIndex.fetch_add(1);
    for (int i = 0; i < QueueExchange::kPerProducer; ++i)
    {
        TestNode* node = nullptr;
        // An empty free list is normal while the consumers are behind, so the producer polls for a
        // node instead of failing at once.
        if (!PollUntil([&] { return (node = exchange.freeNodes.Pop()) != nullptr; }))
        {
            ADD_FAILURE() << "no node came back to the free list";
            return nullptr;
        }
        // Producer 1 at i = 5 stores 20005. The ranges 0 to 19999 and 20000 to 39999 do not
        // overlap, so a payload serves as an index into received.
        node->payload.store(producer * QueueExchange::kPerProducer + i);
        exchange.queue.Enqueue(node);
    }
    return nullptr;
}

void* ConsumeFromQueue(void* data)
{
    QueueExchange& exchange = *static_cast<QueueExchange*>(data);
    constexpr int kTotal = QueueExchange::kProducers * QueueExchange::kPerProducer;
    const TestDeadline deadline(kBoundedRun);
    // The consumers share one count, as neither can know how many of the 40000 payloads it will
    // get.
    while (exchange.consumed.load() < kTotal)
    {
        if (deadline.Passed())
        {
            ADD_FAILURE() << "payloads were lost";
            return nullptr;
        }
        TestNode* node = exchange.queue.Dequeue();
        if (node == nullptr)
        {
            sched_yield();
            continue;
        }
        // The payload is read before the node goes back to the free list, where a producer may
        // take it and overwrite the value.
        exchange.received[node->payload.load()].fetch_add(1);
        exchange.consumed.fetch_add(1);
        exchange.freeNodes.Push(node);
    }
    return nullptr;
}
} // namespace

TEST(AtomicQueue, ManyProducersAndConsumersPassEveryPayloadOnce)
{
    QueueExchange exchange;
    // Skips the first node, which the queue already uses. The other 255 have to carry 40000
    // payloads, which forces constant reuse.
    for (int i = 1; i < 256; ++i)
        exchange.freeNodes.Push(&exchange.nodes[i]);

    Thread producers[QueueExchange::kProducers];
    Thread consumers[QueueExchange::kConsumers];
    for (Thread& consumer : consumers)
        consumer.Run(ConsumeFromQueue, &exchange);
    for (Thread& producer : producers)
        producer.Run(ProduceIntoQueue, &exchange);
    for (Thread& producer : producers)
        producer.WaitForExit();
    for (Thread& consumer : consumers)
        consumer.WaitForExit();

    // A count of 0 is a payload lost on the way, and 2 or more is one delivered again.
    for (int i = 0; i < QueueExchange::kProducers * QueueExchange::kPerProducer; ++i)
        ASSERT_EQ(1, exchange.received[i].load()) << "payload " << i;
}
