// DateTime kinds: local and unspecified dates convert to universal time by
// the zone's offset at that instant, universal ones stay as they are.
#include <gtest/gtest.h>

#include <ctime>

#include "Platform/ScriptRuntime/DateTime.h"
#include "Tests/Support/TimeZoneScope.h"

namespace
{
using ostrac::DateTime;
using ostrac::DateTimeKind;

// A tick is 100 nanoseconds, so ten million of them make one second.
constexpr int64_t kTicksPerSecond = 10000000;
constexpr int64_t kTicksPerHour = 3600 * kTicksPerSecond;
// 2001-01-01 00:00 and 2001-07-01 00:00.
constexpr int64_t kJanuary2001 = 631139040000000000;
// The first six months of 2001 hold 31+28+31+30+31+30 = 181 days, there being no leap day.
constexpr int64_t kJuly2001 = kJanuary2001 + 181 * 24 * kTicksPerHour;
// Three hours east of UTC in winter, four in summer (April to October).
constexpr const char* kZone = "PMT-3PDT-4,M4.1.0,M10.1.0";

TEST(ScriptDateTime, ToUniversalTimeTakesOffTheZoneOffsetInEffect)
{
    // POSIX zone strings count hours west of UTC as positive, so "-3" lies three hours east and
    // the offset is subtracted to reach UTC.
    TimeZoneScope zone(kZone);
    struct Case
    {
        DateTime value;
        int64_t universalTicks;
    };
    // Unspecified dates are converted as if they were local. The last case is 100 hours into year
    // 1, a January date under the winter offset: 100 - 3 = 97 hours.
    const Case cases[] = {
        {{kJanuary2001, DateTimeKind::Local}, kJanuary2001 - 3 * kTicksPerHour},
        {{kJuly2001, DateTimeKind::Local}, kJuly2001 - 4 * kTicksPerHour},
        {{kJanuary2001, DateTimeKind::Unspecified}, kJanuary2001 - 3 * kTicksPerHour},
        {{kJanuary2001, DateTimeKind::Utc}, kJanuary2001},
        // Before 1970 too.
        {{100 * kTicksPerHour, DateTimeKind::Local}, 97 * kTicksPerHour},
    };
    for (const Case& c : cases)
    {
        const DateTime universal = ostrac::ToUniversalTime(c.value);
        EXPECT_EQ(c.universalTicks, universal.ticks) << static_cast<int>(c.value.kind) << " " << c.value.ticks;
        EXPECT_EQ(DateTimeKind::Utc, universal.kind);
    }
}

TEST(ScriptDateTime, LocalNowIsTheWallClockOfTheZone)
{
    TimeZoneScope zone("PMT-3");
    constexpr int64_t kUnixEpochTicks = 621355968000000000;
    // std::time drops the fraction of the second, so this bound is rounded down and the later one
    // gets a whole second added. LocalNow may then carry a fraction without falling outside.
    const int64_t before = kUnixEpochTicks + static_cast<int64_t>(std::time(nullptr)) * kTicksPerSecond;
    const DateTime now = ostrac::LocalNow();
    const int64_t after = kUnixEpochTicks + static_cast<int64_t>(std::time(nullptr) + 1) * kTicksPerSecond;
    EXPECT_EQ(DateTimeKind::Local, now.kind);
    EXPECT_LE(before + 3 * kTicksPerHour, now.ticks);
    EXPECT_GE(after + 3 * kTicksPerHour, now.ticks);
    // Converting back must take off the same three hours, which puts the value between the
    // unshifted bounds.
    const DateTime universal = ostrac::ToUniversalTime(now);
    EXPECT_LE(before, universal.ticks);
    EXPECT_GE(after, universal.ticks);
}
}  // namespace
