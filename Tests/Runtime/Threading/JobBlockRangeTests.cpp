// Parallel loop blocks: how many blocks the worker count allows and how the
// items are shared among them.
#include <gtest/gtest.h>

#include "Runtime/Threading/JobBlockRange.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Runtime/Threading/JobQueueTestSupport.h"

TEST(JobBlockRanges, BlocksFollowTheWorkerCountAndTheMinimum)
{
    const struct
    {
        int workers;
        int count;
        int minimum;
        int rangeCount;
        int perRange;
        int lastRange;
    } cases[] = {
        {3, 1000, 1, 8, 125, 125},   // 2 x 3 + 2 blocks
        {3, 1000, 300, 4, 250, 250}, // ceil(1000 / 300) blocks
        {3, 10, 1, 5, 2, 2},         // 8 blocks of ceil(10 / 8) = 2 items: the items run out after 5
        {3, 4, 16, 1, 4, 4},
        {3, 11, 4, 3, 4, 3},         // the last range holds the rest
        {0, 1000, 1, 1, 1000, 1000}, // no workers: one block
        {10, 1000, 1, 16, 63, 55},   // 22 blocks wanted, 16 at most
        {3, 7, 0, 7, 1, 1},          // a minimum of 0 counts as 1
    };
    for (const auto& c : cases)
    {
        ScopedJobQueue queue(c.workers);
        JobBlockRange ranges[kMaxJobBlockRanges];
        const int rangeCount = BuildJobBlockRanges(ranges, c.count, c.minimum);
        const std::string what = std::to_string(c.workers) + " workers, " + std::to_string(c.count) +
                                 " items, minimum " + std::to_string(c.minimum);
        ASSERT_EQ(c.rangeCount, rangeCount) << what;
        int64_t next = 0;
        for (int i = 0; i < rangeCount; ++i)
        {
            EXPECT_EQ(next, ranges[i].startIndex) << what << ", range " << i;
            EXPECT_EQ(i + 1 < rangeCount ? c.perRange : c.lastRange, ranges[i].rangeSize) << what << ", range " << i;
            EXPECT_EQ(c.rangeCount, ranges[i].rangesTotal) << what << ", range " << i;
            next += ranges[i].rangeSize;
        }
        EXPECT_EQ(c.count, next) << what;
    }
}

TEST(JobBlockRanges, NothingToSplitGivesNoRanges)
{
    ScopedJobQueue queue(3);
    JobBlockRange ranges[kMaxJobBlockRanges];
    EXPECT_EQ(0, BuildJobBlockRanges(ranges, 0, 1));

    LogCapture log;
    EXPECT_EQ(0, BuildJobBlockRanges(ranges, -5, 1));
    EXPECT_EQ(0, SplitIntoJobBlocks(nullptr, 10, 2));
    EXPECT_NE(std::string::npos, log.Text().find("SplitIntoJobBlocks: no ranges or a negative count (-5)"));
}

TEST(JobBlockRanges, SplittingNeverWritesPastSixteenRanges)
{
    JobBlockRange ranges[kMaxJobBlockRanges];
    EXPECT_EQ(kMaxJobBlockRanges, SplitIntoJobBlocks(ranges, 1000, 40));
    EXPECT_EQ(1, SplitIntoJobBlocks(ranges, 5, 0));
    EXPECT_EQ(5, ranges[0].rangeSize);
}
