// The remaining download time: nothing received, more received than
// expected, and the minimum elapsed time.
#include <gtest/gtest.h>

#include <cmath>

#include "Platform/Host/MonotonicClock.h"
#include "Runtime/Objects/DownloadTimeEstimate.h"

namespace
{
// A start in the future makes the elapsed time negative, so the minimum applies.
constexpr double kFutureOffset = 1000.0;

TEST(EstimateRemainingDownloadTime, NothingReceivedIsInfiniteOrUndefined)
{
    const DownloadTimeEstimate waiting = EstimateRemainingDownloadTime(0, 500, GetTimeSinceStartup() - 5.0);
    EXPECT_TRUE(std::isinf(waiting.secondsLeft));
    EXPECT_EQ(500.0, waiting.bytesLeft);
    EXPECT_EQ(500, waiting.bytesLeftInteger);

    const DownloadTimeEstimate empty = EstimateRemainingDownloadTime(0, 0, GetTimeSinceStartup() - 5.0);
    EXPECT_TRUE(std::isnan(empty.secondsLeft));
    EXPECT_EQ(0.0, empty.bytesLeft);
}

TEST(EstimateRemainingDownloadTime, MoreReceivedThanExpectedLeavesNothing)
{
    const DownloadTimeEstimate estimate = EstimateRemainingDownloadTime(700, 500, GetTimeSinceStartup() - 2.0);
    EXPECT_EQ(0.0, estimate.secondsLeft);
    EXPECT_EQ(0.0, estimate.bytesLeft);
    EXPECT_EQ(-200, estimate.bytesLeftInteger);
}

TEST(EstimateRemainingDownloadTime, ElapsedTimeCountsAsAtLeastATenthOfASecond)
{
    // 100 bytes in the minimum 0.1 s: 1000 bytes per second, 300 left.
    const DownloadTimeEstimate estimate =
        EstimateRemainingDownloadTime(100, 400, GetTimeSinceStartup() + kFutureOffset);
    EXPECT_DOUBLE_EQ(0.3, estimate.secondsLeft);
    EXPECT_EQ(300.0, estimate.bytesLeft);
}

TEST(EstimateRemainingDownloadTime, RateIsTheAverageSinceTheStart)
{
    // 1000 bytes over at least 10 s: at most 100 bytes per second.
    const DownloadTimeEstimate estimate = EstimateRemainingDownloadTime(1000, 3000, GetTimeSinceStartup() - 10.0);
    EXPECT_GE(estimate.secondsLeft, 20.0);
    EXPECT_LT(estimate.secondsLeft, 21.0);
}
}  // namespace
