// The shell's queues as the frame drains them.
#include <gtest/gtest.h>

#include <string>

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

class ShellQueues : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ClearShellQueues();
        g_Ran.clear();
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
