// Support services across the runtime's start-up and shutdown passes.
#include <gtest/gtest.h>

#include "Runtime/Core/ConsoleOutput.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Startup/RuntimeStartup.h"
#include "Runtime/Support/FixedSizePool.h"
#include "Runtime/Support/LogMessageOnce.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Checks that the once-only messages and the pool list work just between StartRuntime and
// StopRuntime. The tests compare behaviour before, during and after a run, so the order of their
// steps matters. This helper sends one message twice and counts the new writes: 2 when nothing is
// remembered, 1 when the repeat is dropped.
size_t ReportTwice(LogCapture& capture)
{
    size_t before = capture.Writes().size();
    LogMessageOnce("once", kLogModeWarning, 1);
    LogMessageOnce("once", kLogModeWarning, 1);
    return capture.Writes().size() - before;
}
}

TEST(SupportLifecycle, LogMessageOnceRemembersOnlyWhileTheRuntimeRuns)
{
    LogCapture capture;
    EXPECT_EQ(2u, ReportTwice(capture));
    StartRuntime();
    EXPECT_EQ(1u, ReportTwice(capture));
    StopRuntime();
    EXPECT_EQ(2u, ReportTwice(capture));
}

TEST(SupportLifecycle, PoolsRegisterOnlyWhileTheListExists)
{
    LogCapture capture;
    FixedSizePool early("early", 16, 4096, kMemPoolAllocId);
    // A refused pool stays with its owner, here the stack.
    EXPECT_FALSE(RegisterFixedSizePool(&early));
    ASSERT_EQ(1u, capture.Writes().size());
    EXPECT_EQ(kConsoleError, capture.Writes()[0].level);

    StartRuntime();
    // The list will destroy this pool, so it has to come from the labelled heap.
    EXPECT_TRUE(RegisterFixedSizePool(LabelNewObject<FixedSizePool>(kMemPoolAllocId, "owned", 16, 4096, kMemPoolAllocId)));
    StopRuntime();  // destroys the registered pool
}
