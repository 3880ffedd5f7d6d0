// The shell's queues as the frame drains them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Host/ShellQueues.h"

namespace
{
std::string g_Ran;
void RunQueued(void* userData) { g_Ran += static_cast<const char*>(userData); }
void RunAndQueueAgain(void* userData)
{
    RunQueued(userData);
    QueueApplicationEvent(&RunQueued, const_cast<char*>("next"));
}

std::vector<PluginMessage> g_Sent;
void Send(const PluginMessage& message) { g_Sent.push_back(message); }

class ShellQueues : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ClearShellQueues();
        g_Ran.clear();
        g_Sent.clear();
    }
    void TearDown() override { ClearShellQueues(); }
};
}  // namespace

TEST_F(ShellQueues, ApplicationEventsRunInOrderAndOnesQueuedMeanwhileWaitForTheNextDelivery)
{
    QueueApplicationEvent(&RunQueued, const_cast<char*>("pause "));
    QueueApplicationEvent(&RunAndQueueAgain, const_cast<char*>("focus "));
    DeliverApplicationEvents();
    EXPECT_EQ("pause focus ", g_Ran);
    DeliverApplicationEvents();
    EXPECT_EQ("pause focus next", g_Ran);
}

TEST_F(ShellQueues, OneGameCenterCallbackRunsPerCall)
{
    QueueGameCenterCallback(&RunQueued, const_cast<char*>("1"));
    QueueGameCenterCallback(&RunQueued, const_cast<char*>("2"));
    RunGameCenterCallback();
    EXPECT_EQ("1", g_Ran);
    RunGameCenterCallback();
    RunGameCenterCallback();
    EXPECT_EQ("12", g_Ran);
}

TEST_F(ShellQueues, PluginMessagesReachTheSenderOnceEach)
{
    QueuePluginMessage("Store", "OnPurchase", "book-7");
    QueuePluginMessage("Store", "OnRefund", "");
    DispatchPluginMessages(&Send);
    DispatchPluginMessages(&Send);
    ASSERT_EQ(2u, g_Sent.size());
    EXPECT_EQ("Store", g_Sent[0].objectName);
    EXPECT_EQ("OnPurchase", g_Sent[0].methodName);
    EXPECT_EQ("book-7", g_Sent[0].message);
    EXPECT_EQ("OnRefund", g_Sent[1].methodName);
}
