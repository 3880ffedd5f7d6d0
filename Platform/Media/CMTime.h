// The media layer's time record: a rational time (value / timescale) with
// flags, compared exactly across timescales.
#pragma once

#include <cstdint>

constexpr uint32_t kCMTimeFlagsValid = 1;

struct CMTime
{
    int64_t value = 0;
    int32_t timescale = 0;
    uint32_t flags = 0;
    int64_t epoch = 0;
};

CMTime CMTimeMake(int64_t value, int32_t timescale);
// Rounds to the nearest value at the timescale, halves away from zero.
CMTime CMTimeMakeWithSeconds(double seconds, int32_t timescale);
// The zero time (valid, timescale 1).
CMTime CMTimeZero();
bool CMTimeIsValid(const CMTime& time);
// 0 for an invalid time.
double CMTimeGetSeconds(const CMTime& time);
// -1, 0 or 1; an invalid time sorts before every valid one.
int CMTimeCompare(const CMTime& a, const CMTime& b);
inline bool operator==(const CMTime& a, const CMTime& b) { return CMTimeCompare(a, b) == 0; }
