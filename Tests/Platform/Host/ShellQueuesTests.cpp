// The shell's queues as the frame drains them.
#include <gtest/gtest.h>

#include <string>

#include "Platform/Host/ShellQueues.h"

namespace
{
// Checks the order in which two queues run their entries by letting each callback append to g_Ran,
// so one string comparison shows what ran and when. Application events carry their text as user
// data and are delivered a batch at a time, while Game Center callbacks go one per call through an
// invoker set beforehand. The queues outlive a test, so the fixture clears them before and after.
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

void InvokeByName(const char* method, int32_t argument)
{
    g_Ran += method;
    // An entry without an argument leaves out the parentheses: "First" with 1 gives "First(1) ",
    // "Later" gives "Later ".
    if (argument != kGameCenterNoArgument)
        g_Ran += "(" + std::to_string(argument) + ")";
    g_Ran += " ";
    // A callback that queues keeps its own entry at the front until it returns.
    if (std::string(method) == "Requeue")
        QueueGameCenterCallback("Later", kGameCenterNoArgument);
}

TEST_F(ShellQueues, OneGameCenterCallbackRunsPerCallInQueueOrder)
{
    SetGameCenterCallbackInvoker(&InvokeByName);
    QueueGameCenterCallback("First", 1);
    QueueGameCenterCallback(nullptr, 5);
    QueueGameCenterCallback("Requeue", kGameCenterNoArgument);
    RunGameCenterCallback();
    EXPECT_EQ("First(1) ", g_Ran);
    // The entry without a method still counts, so 2 remain: that one and "Requeue".
    EXPECT_EQ(2u, GetQueuedGameCenterCallbackCount());
    // An entry without a method is removed without a call.
    RunGameCenterCallback();
    EXPECT_EQ("First(1) ", g_Ran);
    RunGameCenterCallback();
    EXPECT_EQ("First(1) Requeue ", g_Ran);
    // "Requeue" has been removed and the "Later" it queued while running is what remains.
    EXPECT_EQ(1u, GetQueuedGameCenterCallbackCount());
    RunGameCenterCallback();
    // The queue is empty by now, so this call must change nothing.
    RunGameCenterCallback();
    EXPECT_EQ("First(1) Requeue Later ", g_Ran);
    SetGameCenterCallbackInvoker(nullptr);
}
