// The terminate handler: it names the exception, its text and where it came
// from, then hands over to the handler installed before it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <stdexcept>

#include "Classes/Shell/App/BuildFeatures.h"
#include "Classes/Shell/App/UncaughtExceptionLogger.h"

namespace
{
constexpr int kPreviousHandlerStatus = 7;

[[noreturn]] void PreviousHandler()
{
    std::fputs("previous handler ran\n", stderr);
    std::fflush(stderr);
    _exit(kPreviousHandlerStatus);
}

struct NotAStandardException
{
};

[[noreturn]] void Throw(bool standard)
{
    if (standard)
        throw std::runtime_error("the shop burned down");
    throw NotAStandardException();
}

// Nothing may leave this function, so the exception reaches the terminate handler.
void ThrowUncaught(bool standard) noexcept { Throw(standard); }
}  // namespace

TEST(UncaughtExceptionLoggerDeathTest, LogsTypeTextAndBacktraceThenChainsToThePreviousHandler)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case
    {
        bool standard;
        const char* expected;
    };
    const Case cases[] = {
        {true, "Uncaught exception: std::runtime_error: the shop burned down\n.*previous handler ran"},
        {false, "Uncaught exception: .*NotAStandardException: \n.*previous handler ran"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EXIT(
            {
                // The engine's console is standard output; the death test reads standard error.
                dup2(2, 1);
                std::set_terminate(&PreviousHandler);
                MoxelInstallUncaughtExceptionHandler();
                ThrowUncaught(c.standard);
            },
            testing::ExitedWithCode(kPreviousHandlerStatus), c.expected);
    }
}

TEST(UncaughtExceptionLogger, DescribesNothingOutsideAHandler) { EXPECT_EQ("", DescribeCurrentException()); }

TEST(UncaughtExceptionLogger, DescribesTheExceptionBeingHandledWithABacktrace)
{
    try
    {
        throw std::out_of_range("shelf 12");
    }
    catch (...)
    {
        const std::string description = DescribeCurrentException();
        EXPECT_EQ(0u, description.find("Uncaught exception: std::out_of_range: shelf 12\n")) << description;
        EXPECT_NE(std::string::npos, description.find("moxel_tests_shell")) << "frames of this program";
    }
}

TEST(BuildFeatures, TheBuildLeavesTheGyroscopeOff)
{
    gyroscopeEnabled = true;
    RegisterBuildFeatures();
    EXPECT_FALSE(gyroscopeEnabled);
}
