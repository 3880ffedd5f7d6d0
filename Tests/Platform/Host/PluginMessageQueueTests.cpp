// The plugin message queue: copies of the texts in arrival order from any
// thread, messages queued during a delivery pass, and the bound that lets a
// pass end when each delivery queues another message.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Host/PluginMessageQueue.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Drives a fresh queue in each test and checks what Dispatch hands to its handler. A handler
// receives nothing but the message, so Record appends copies to the global g_Sent and the tests
// compare that list with what they queued. SetUp empties the list because it outlives the fixture.
// QueueFollowUp builds on Record and queues again through g_Queue, which its test has to point at
// the fixture's queue before the first pass.
std::vector<PluginMessage> g_Sent;
void Record(const PluginMessage& message) { g_Sent.push_back(message); }

class PluginMessageQueueTest : public testing::Test
{
protected:
    void SetUp() override { g_Sent.clear(); }

    PluginMessageQueue m_Queue;
    LogCapture m_Log;
};

TEST_F(PluginMessageQueueTest, MessagesReachTheSenderOnceEachWithCopiedTexts)
{
    std::string name = "Store";
    m_Queue.Queue(name.c_str(), "OnPurchase", "book-7");
    // The new text has the same length, so it normally lands in the same buffer. A queue that kept
    // the pointer instead of a copy would then deliver "Other".
    name = "Other";
    m_Queue.Queue(nullptr, nullptr, nullptr);
    m_Queue.Dispatch(&Record);
    // A second pass must add nothing: the size stays 2 because delivered messages have left the
    // queue.
    m_Queue.Dispatch(&Record);
    ASSERT_EQ(2u, g_Sent.size());
    EXPECT_EQ("Store", g_Sent[0].objectName);
    EXPECT_EQ("OnPurchase", g_Sent[0].methodName);
    EXPECT_EQ("book-7", g_Sent[0].message);
    EXPECT_EQ("", g_Sent[1].objectName);
    EXPECT_EQ("", g_Sent[1].methodName);
    EXPECT_EQ("", g_Sent[1].message);
    EXPECT_EQ(0u, m_Queue.GetCount());
    EXPECT_TRUE(m_Log.Texts().empty());
}

TEST_F(PluginMessageQueueTest, MessagesFromSeveralThreadsKeepTheirOrderPerSenderWhileTheMainThreadDrains)
{
    constexpr int kThreads = 4;
    constexpr int kMessagesPerThread = 200;
    std::atomic<int> finished{0};
    std::vector<std::thread> producers;
    for (int t = 0; t < kThreads; ++t)
    {
        producers.emplace_back([this, t, &finished] {
            // Threads 0 and 2 share "Object0", 1 and 3 share "Object1". The method name carries
            // the thread number, so the checks below can still tell the producers apart.
            const std::string object = "Object" + std::to_string(t % 2);
            const std::string thread = std::to_string(t);
            for (int i = 0; i < kMessagesPerThread; ++i)
                m_Queue.Queue(object.c_str(), thread.c_str(), std::to_string(i).c_str());
            finished.fetch_add(1);
        });
    }
    // The main thread drains while the producers queue; a pass never waits for them.
    while (finished.load() < kThreads)
        m_Queue.Dispatch(&Record);
    for (std::thread& producer : producers)
        producer.join();
    // Messages queued after the loop's last pass began may still be waiting; with all producers
    // joined, this pass collects them. Only the main thread dispatches, so g_Sent needs no lock.
    m_Queue.Dispatch(&Record);

    ASSERT_EQ(static_cast<size_t>(kThreads * kMessagesPerThread), g_Sent.size());
    std::vector<int> next(kThreads, 0);
    for (const PluginMessage& message : g_Sent)
    {
        const int thread = std::stoi(message.methodName);
        // Order is checked per producer only, since the interleaving between threads differs from
        // run to run.
        ASSERT_EQ(std::to_string(next[thread]), message.message) << "from thread " << thread;
        EXPECT_EQ("Object" + std::to_string(thread % 2), message.objectName);
        ++next[thread];
    }
}

PluginMessageQueue* g_Queue = nullptr;
int g_FollowUps = 0;
// Queues a follow-up while being delivered, g_FollowUps times in all.
void QueueFollowUp(const PluginMessage& message)
{
    Record(message);
    if (g_FollowUps > 0)
    {
        // Counting down before queueing makes the text the number still to come: starting from 3,
        // the follow-ups read "2", "1", "0".
        --g_FollowUps;
        g_Queue->Queue("Store", "FollowUp", std::to_string(g_FollowUps).c_str());
    }
}

TEST_F(PluginMessageQueueTest, MessagesQueuedDuringAPassAreDeliveredInItUpToTheBound)
{
    g_Queue = &m_Queue;
    struct Case
    {
        int followUps;
        size_t deliveredInFirstPass;
        size_t leftOver;
    };
    constexpr size_t kBound = PluginMessageQueue::kMaxMessagesQueuedDuringPass;
    // The bound counts messages queued during the pass, not the two queued before it. In the last
    // case 2 + kBound deliveries each queue one follow-up; kBound of these are delivered, so 2
    // stay behind and 3 have yet to be queued.
    const Case cases[] = {
        {3, 2 + 3, 0},
        {static_cast<int>(kBound), 2 + kBound, 0},
        // A handler that keeps queueing: the pass ends at the bound and the rest waits.
        {static_cast<int>(kBound) + 5, 2 + kBound, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.followUps);
        g_Sent.clear();
        m_Log.Clear();
        g_FollowUps = c.followUps;
        m_Queue.Queue("Store", "First", "");
        m_Queue.Queue("Store", "Second", "");
        m_Queue.Dispatch(&QueueFollowUp);
        ASSERT_EQ(c.deliveredInFirstPass, g_Sent.size());
        EXPECT_EQ("First", g_Sent[0].methodName);
        EXPECT_EQ("Second", g_Sent[1].methodName);
        EXPECT_EQ(c.leftOver, m_Queue.GetCount());
        EXPECT_EQ(c.leftOver > 0 ? 1u : 0u, m_Log.Count("plugin messages were queued while they were being delivered"));

        // The next pass goes on in order with what was left.
        m_Queue.Dispatch(&QueueFollowUp);
        ASSERT_EQ(static_cast<size_t>(c.followUps + 2), g_Sent.size());
        // Index 2 holds the first follow-up: with 3 follow-ups its text is 3 - 2 + 1 = "2", and
        // the last, at index 4, is "0".
        for (size_t i = 2; i < g_Sent.size(); ++i)
            EXPECT_EQ(std::to_string(c.followUps - static_cast<int>(i) + 1), g_Sent[i].message);
        EXPECT_EQ(0u, m_Queue.GetCount());
    }
}

TEST_F(PluginMessageQueueTest, AnEmptyPassSendsAndLogsNothing)
{
    m_Queue.Dispatch(&Record);
    EXPECT_TRUE(g_Sent.empty());
    EXPECT_TRUE(m_Log.Texts().empty());
    EXPECT_TRUE(m_Log.Messages().empty());
}
} // namespace
