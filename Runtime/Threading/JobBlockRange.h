// Cutting a parallel loop into a few blocks of consecutive items, as many as
// the workers can use: at most 2 x workers + 2 and at most 16.
#pragma once

#include <cstdint>

struct JobBlockRange
{
    int64_t startIndex;
    int64_t rangeSize;
    // The number of ranges the loop was cut into.
    int64_t rangesTotal;
};

constexpr int kMaxJobBlockRanges = 16;

// How many blocks of at least minimumPerBlock items to cut count items into
// (1 without workers).
int ComputeJobBlockCount(int count, int minimumPerBlock);
// Fills ranges (room for kMaxJobBlockRanges) with count items cut into
// blockCount nearly equal blocks; answers the number of ranges, which may be
// fewer than blockCount when the items run out first.
int SplitIntoJobBlocks(JobBlockRange* ranges, int count, int blockCount);
// SplitIntoJobBlocks with ComputeJobBlockCount's answer.
int BuildJobBlockRanges(JobBlockRange* ranges, int count, int minimumPerBlock);
