// The remaining download time from the average rate since the start.
#include "Runtime/Objects/DownloadTimeEstimate.h"

#include <algorithm>

#include "Platform/Host/MonotonicClock.h"

namespace
{
constexpr double kMinimumElapsedSeconds = 0.1;
}

DownloadTimeEstimate EstimateRemainingDownloadTime(int64_t bytesReceived, int64_t bytesExpected, double startTime)
{
    DownloadTimeEstimate estimate;
    estimate.bytesLeftInteger = bytesExpected - bytesReceived;
    estimate.bytesLeft = std::max(static_cast<double>(estimate.bytesLeftInteger), 0.0);
    const double elapsed = std::max(GetTimeSinceStartup() - startTime, kMinimumElapsedSeconds);
    const double rate = static_cast<double>(bytesReceived) / elapsed;
    estimate.secondsLeft = estimate.bytesLeft / rate;
    return estimate;
}
