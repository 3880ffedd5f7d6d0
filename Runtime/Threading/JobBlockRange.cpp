// Parallel loop blocks sized from the worker count.
#include "Runtime/Threading/JobBlockRange.h"

#include <algorithm>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Threading/JobScheduling.h"

namespace
{
int64_t DivideRoundingUp(int64_t a, int64_t b) { return (a + b - 1) / b; }
} // namespace

int ComputeJobBlockCount(int count, int minimumPerBlock)
{
    const int workers = GetJobWorkerCount();
    if (workers == 0)
        return 1;
    const int64_t wanted = DivideRoundingUp(std::max(count, 0), std::max(minimumPerBlock, 1));
    return static_cast<int>(std::min<int64_t>({wanted, 2 * workers + 2, kMaxJobBlockRanges}));
}

int SplitIntoJobBlocks(JobBlockRange* ranges, int count, int blockCount)
{
    if (ranges == nullptr || count < 0)
    {
        LogError(FormatString("SplitIntoJobBlocks: no ranges or a negative count (%d)", count).c_str(), __LINE__);
        return 0;
    }
    if (count == 0)
        return 0;
    // Past the caller's 16 records the ranges would overrun it.
    blockCount = std::clamp(blockCount, 1, kMaxJobBlockRanges);
    const int64_t perBlock = DivideRoundingUp(count, blockCount);
    const int64_t rangeCount = DivideRoundingUp(count, perBlock);
    for (int64_t i = 0; i < rangeCount; ++i)
    {
        ranges[i].startIndex = i * perBlock;
        ranges[i].rangeSize = std::min<int64_t>(perBlock, count - i * perBlock);
        ranges[i].rangesTotal = rangeCount;
    }
    return static_cast<int>(rangeCount);
}

int BuildJobBlockRanges(JobBlockRange* ranges, int count, int minimumPerBlock)
{
    return SplitIntoJobBlocks(ranges, count, ComputeJobBlockCount(count, minimumPerBlock));
}
