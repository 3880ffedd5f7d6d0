/*
 * Builds, checks and compares rational times. A time counts only when its valid flag is set and
 * its timescale is positive, so a default CMTime is invalid and serves as the answer for seconds
 * that cannot be represented.
 */
#include "Platform/Media/CMTime.h"

#include <cmath>

CMTime CMTimeMake(int64_t value, int32_t timescale)
{
    CMTime time;
    time.value = value;
    time.timescale = timescale;
    time.flags = timescale > 0 ? kCMTimeFlagsValid : 0;
    return time;
}

CMTime CMTimeMakeWithSeconds(double seconds, int32_t timescale)
{
    if (timescale <= 0 || !std::isfinite(seconds))
        return CMTime();
    const double scaled = std::round(seconds * timescale);
    // Times beyond what the value holds are not times.
    if (std::fabs(scaled) >= 9.2e18)
        return CMTime();
    return CMTimeMake(static_cast<int64_t>(scaled), timescale);
}

CMTime CMTimeZero() { return CMTimeMake(0, 1); }

bool CMTimeIsValid(const CMTime& time) { return (time.flags & kCMTimeFlagsValid) != 0 && time.timescale > 0; }

double CMTimeGetSeconds(const CMTime& time)
{
    if (!CMTimeIsValid(time))
        return 0.0;
    return static_cast<double>(time.value) / time.timescale;
}

int CMTimeCompare(const CMTime& a, const CMTime& b)
{
    const bool aValid = CMTimeIsValid(a);
    const bool bValid = CMTimeIsValid(b);
    // Two invalid times compare as equal, whatever their other fields hold.
    if (!aValid || !bValid)
        return aValid == bValid ? 0 : (aValid ? 1 : -1);
    // Cross-multiplied in 128 bits: no rounding and no overflow.
    const __int128 left = static_cast<__int128>(a.value) * b.timescale;
    // For 1/2 against 500/1000 both products are 1000, so the times are equal although their
    // fields differ.
    const __int128 right = static_cast<__int128>(b.value) * a.timescale;
    return left < right ? -1 : (left > right ? 1 : 0);
}
