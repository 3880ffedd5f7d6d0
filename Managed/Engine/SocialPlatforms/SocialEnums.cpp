// The enumerations' names and registration.
#include "Managed/Engine/SocialPlatforms/SocialEnums.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine::SocialPlatforms
{
// Turns the social enumerations into names and registers them together with Range. The table
// versions use the value itself as index, so the names must stay in the enum's numeric order.
// Casting to unsigned turns a negative value into a huge index, so one bounds test covers both
// ends and yields an empty text.
const char* EnumName(UserState value)
{
    static constexpr const char* kNames[] = {"Online", "OnlineAndAway", "OnlineAndBusy", "Offline", "Playing"};
    const auto index = static_cast<uint32_t>(value);
    return index < std::size(kNames) ? kNames[index] : "";
}

// Every value but FriendsOnly, out-of-range ones included, reads as "Global".
const char* EnumName(UserScope value) { return value == UserScope::FriendsOnly ? "FriendsOnly" : "Global"; }

const char* EnumName(TimeScope value)
{
    // AllTime is 2 and picks the third name; 3 or -1 gives "".
    static constexpr const char* kNames[] = {"Today", "Week", "AllTime"};
    const auto index = static_cast<uint32_t>(value);
    return index < std::size(kNames) ? kNames[index] : "";
}
}  // namespace MoxelEngine::SocialPlatforms

namespace Social = MoxelEngine::SocialPlatforms;

OSTRAC_ENUM_IN(::MoxelEngine::kSocialPlatformsScope, Social::UserState);
OSTRAC_ENUM_IN(::MoxelEngine::kSocialPlatformsScope, Social::UserScope);
OSTRAC_ENUM_IN(::MoxelEngine::kSocialPlatformsScope, Social::TimeScope);
OSTRAC_STRUCT_IN(::MoxelEngine::kSocialPlatformsScope, Social::Range) { OSTRAC_FIELDS(from, count); }
