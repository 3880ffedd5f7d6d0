// The estimate of a transfer's remaining time that the download connection
// makes each time data arrives: bytes left over the average rate so far.
#pragma once

#include <cstdint>

struct DownloadTimeEstimate
{
    // Infinite while nothing was received (not-a-number when nothing is left either).
    double secondsLeft;
    // Never negative.
    double bytesLeft;
    // expected - received, negative when more arrived than expected.
    int64_t bytesLeftInteger;
};

// The elapsed time since startTime (seconds of GetTimeSinceStartup) counts as
// at least 0.1 seconds.
DownloadTimeEstimate EstimateRemainingDownloadTime(int64_t bytesReceived, int64_t bytesExpected, double startTime);
