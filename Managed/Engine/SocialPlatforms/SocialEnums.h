// The social platform's enumerations (MoxelEngine.SocialPlatforms) and the
// Range record of a leaderboard query.
#pragma once

#include <cstdint>

namespace MoxelEngine::SocialPlatforms
{
enum class UserState : int32_t
{
    Online = 0,
    OnlineAndAway = 1,
    OnlineAndBusy = 2,
    Offline = 3,
    Playing = 4,
};

enum class UserScope : int32_t
{
    Global = 0,
    FriendsOnly = 1,
};

enum class TimeScope : int32_t
{
    Today = 0,
    Week = 1,
    AllTime = 2,
};

const char* EnumName(UserState value);
const char* EnumName(UserScope value);
const char* EnumName(TimeScope value);

// The first rank and the number of ranks a leaderboard asks for.
struct Range
{
    Range() = default;
    Range(int32_t fromValue, int32_t valueCount) : from(fromValue), count(valueCount) {}

    int32_t from = 0;
    int32_t count = 0;
};
}  // namespace MoxelEngine::SocialPlatforms
