// Conversions between local and universal DateTimes through the C library's
// time-zone data.
#include "Platform/ScriptRuntime/DateTime.h"

#include <ctime>

namespace ostrac
{
namespace
{
// Seconds east of UTC in effect at the given Unix time.
int64_t LocalOffsetSeconds(std::time_t unixSeconds)
{
    std::tm local{};
    localtime_r(&unixSeconds, &local);
    return local.tm_gmtoff;
}

// Floor division, so instants before 1970 land on the right second.
int64_t TicksToUnixSeconds(int64_t ticks)
{
    const int64_t since = ticks - kUnixEpochTicks;
    return since >= 0 ? since / kTicksPerSecond : -((-since + kTicksPerSecond - 1) / kTicksPerSecond);
}
}  // namespace

DateTime LocalNow()
{
    const std::time_t now = std::time(nullptr);
    return DateTime{kUnixEpochTicks + (static_cast<int64_t>(now) + LocalOffsetSeconds(now)) * kTicksPerSecond,
                    DateTimeKind::Local};
}

DateTime ToUniversalTime(DateTime value)
{
    if (value.kind == DateTimeKind::Utc)
        return value;
    // The wall clock read as if it were UTC is within a day of the instant,
    // so the offset in effect there is the one to take off (a wall-clock
    // time that a daylight-saving change skips or repeats takes either side).
    const int64_t wallSeconds = TicksToUnixSeconds(value.ticks);
    const int64_t offset = LocalOffsetSeconds(static_cast<std::time_t>(wallSeconds - LocalOffsetSeconds(wallSeconds)));
    return DateTime{value.ticks - offset * kTicksPerSecond, DateTimeKind::Utc};
}

}  // namespace ostrac
