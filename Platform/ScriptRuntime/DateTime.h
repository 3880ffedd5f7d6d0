// System.DateTime: 100-nanosecond ticks from the start of year 1, with the
// kind that says whether they count local or universal time.
#pragma once

#include <cstdint>

namespace ostrac
{
enum class DateTimeKind : int32_t
{
    Unspecified = 0,
    Utc = 1,
    Local = 2,
};

inline constexpr int64_t kTicksPerSecond = 10'000'000;
// 1970-01-01, where Unix time starts, in ticks from the start of year 1.
inline constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;

struct DateTime
{
    int64_t ticks = 0;
    DateTimeKind kind = DateTimeKind::Unspecified;
};

// The present moment in the machine's time zone (kind Local).
DateTime LocalNow();
// The same instant in universal time. Like the class library's, an
// unspecified kind is taken as local time; the offset is the machine's time
// zone's at that instant.
DateTime ToUniversalTime(DateTime value);

}  // namespace ostrac
