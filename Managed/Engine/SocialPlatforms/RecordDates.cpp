// Date arithmetic over DateTime ticks (100 ns from year 1).
#include "Managed/Engine/SocialPlatforms/RecordDates.h"

#include <cstdio>
#include <ctime>

#include "Platform/ScriptRuntime/DateTime.h"

namespace MoxelEngine::SocialPlatforms
{
namespace
{
using ostrac::kTicksPerSecond;
using ostrac::kUnixEpochTicks;
// Converts Unix seconds to DateTime ticks, and ticks to text by integer arithmetic alone, with no
// locale or time zone involved.
constexpr int64_t kSecondsPerDay = 86400;
}  // namespace

ostrac::DateTime DateFromUnixSeconds(int32_t seconds)
{
    // Widened before multiplying so the product is formed in 64 bits. Negative seconds give dates
    // before 1970.
    return ostrac::DateTime{kUnixEpochTicks + static_cast<int64_t>(seconds) * kTicksPerSecond};
}

ostrac::Ref<ostrac::String> GeneralDateText(ostrac::DateTime date)
{
    // Fractions of a second are cut off, not rounded.
    const int64_t seconds = date.ticks / kTicksPerSecond;
    int64_t days = seconds / kSecondsPerDay - 719162;  // days from 1970-01-01
    const int64_t secondOfDay = seconds % kSecondsPerDay;
    // Civil date from a day count (proleptic Gregorian).
    days += 719468;
    // Years are counted from 1 March here, which puts the leap day last; an era is 400 years, or
    // 146097 days. For 1970-01-01, days is 719468, giving era 4, dayOfEra 135080, yearOfEra 369
    // and dayOfYear 306.
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t dayOfEra = days - era * 146097;
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t monthIndex = (5 * dayOfYear + 2) / 153;
    const int64_t day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
    // Month index 0 is March, so 10 and 11 are January and February of the next civil year. Index
    // 10 gives month 1, and the year becomes 369 + 1600 + 1 = 1970.
    const int64_t month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
    const int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    char text[64];
    std::snprintf(text, sizeof(text), "%02d/%02d/%04d %02d:%02d:%02d", static_cast<int>(month), static_cast<int>(day),
                  static_cast<int>(year), static_cast<int>(secondOfDay / 3600), static_cast<int>(secondOfDay / 60 % 60),
                  static_cast<int>(secondOfDay % 60));
    return ostrac::String::Create(text);
}
}  // namespace MoxelEngine::SocialPlatforms
