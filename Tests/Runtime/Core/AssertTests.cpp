// MOXEL_ASSERT: a holding contract costs one evaluation, a broken one names
// its expression, file and line through the log and aborts; release builds
// compile the expression without evaluating it. Main-thread-only entry points
// abort when called from another thread once the main thread is recorded.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/ConsoleOutput.h"
#include "Runtime/Core/ThreadId.h"
#include "Tests/Support/AssertionDeath.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Counts calls to the two functions below; a test sets it to 0 before its first assertion, since
// it keeps its value between tests.
int g_Evaluations = 0;

bool CountedTrue()
{
    ++g_Evaluations;
    return true;
}

bool CountedFalse()
{
    ++g_Evaluations;
    return false;
}

// The constant below takes its own line number minus one, so it must stay directly under the
// function, with the whole assertion on one line. The next pair follows the same rule.
void AssertInRange(int index, int count) { MOXEL_ASSERT(index >= 0 && index < count); }
const int kAssertInRangeLine = __LINE__ - 1;

void AssertWithMessage(const char* receiver) { MOXEL_ASSERT_MSG(receiver != nullptr, "the receiver is never null"); }
const int kAssertWithMessageLine = __LINE__ - 1;

}  // namespace

// Index 0 of 1 is both the lowest and the highest valid index, so it checks both ends of the
// range.
TEST(MoxelAssert, HoldingContractEvaluatesOnceAndLogsNothing)
{
    LogCapture capture;
    g_Evaluations = 0;
    MOXEL_ASSERT(CountedTrue());
    AssertInRange(0, 1);
    EXPECT_EQ(kAssertionsEnabled ? 1 : 0, g_Evaluations);
    EXPECT_TRUE(capture.Entries().empty());
}

// The expressions are false, so with assertions on they would abort; the skip has to come first.
TEST(MoxelAssert, ReleaseBuildsDoNotEvaluateTheExpression)
{
    if (kAssertionsEnabled)
        GTEST_SKIP() << "assertions are on in this build";
    g_Evaluations = 0;
    MOXEL_ASSERT(CountedFalse());
    MOXEL_ASSERT_MSG(CountedFalse(), "never evaluated");
    EXPECT_EQ(0, g_Evaluations);
}

TEST(MoxelAssertDeath, BrokenContractNamesExpressionFileAndLine)
{
    if (!kAssertionsEnabled)
        GTEST_SKIP() << "assertions are off in this build";
    // A plain function pointer is enough because the lambdas capture nothing. Index 3 of 3 is the
    // first one past the end.
    struct Case
    {
        void (*breakContract)();
        std::string pattern;
    };
    const Case cases[] = {
        {[] { AssertInRange(3, 3); },
         AssertionFailurePattern("index >= 0 && index < count", "AssertTests.cpp", std::to_string(kAssertInRangeLine))},
        {[] { AssertWithMessage(nullptr); },
         AssertionFailurePattern("receiver != nullptr: the receiver is never null", "AssertTests.cpp",
                                 std::to_string(kAssertWithMessageLine))},
    };
    for (const Case& c : cases)
        EXPECT_ASSERTION_DEATH(c.breakContract(), c.pattern);
}

// The test program's start-up recorded this thread as the main thread.
TEST(MoxelAssert, OnlyTheRecordedMainThreadMayBeMainThread)
{
    ASSERT_TRUE(CurrentThreadIsMainThread());
    EXPECT_TRUE(CurrentThreadMayBeMainThread());
    // Starts as true so that only the worker's answer can make it false; the join makes that
    // answer visible before it is read.
    bool workerMayBeMain = true;
    std::thread([&] { workerMayBeMain = CurrentThreadMayBeMainThread(); }).join();
    EXPECT_FALSE(workerMayBeMain);
}

TEST(MoxelAssertDeath, MainThreadOnlyEntryFromAnotherThreadAborts)
{
    if (!kAssertionsEnabled)
        GTEST_SKIP() << "assertions are off in this build";
    // The thread is started inside the death statement, so it runs in the process that is expected
    // to die. The pattern is a regular expression, hence the escaped parentheses, and it accepts
    // any line number because the assertion sits in another source file.
    EXPECT_ASSERTION_DEATH(std::thread([] { SetConsoleOutputHook(nullptr); }).join(),
                           AssertionFailurePattern("CurrentThreadMayBeMainThread\\(\\): main thread only",
                                                   "ConsoleOutput.cpp", "[0-9]+"));
}
