// The transfer records' conversions and registration.
#include "Managed/Engine/SocialPlatforms/GameCenterRecords.h"

#include "Managed/Engine/Debug.h"
#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/SocialPlatforms/RecordDates.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine::SocialPlatforms::GameCenter
{
// Turns the bridge's flat transfer records into the profile, achievement, description and score
// objects of the social API, then registers the record layouts with the script runtime. Each
// conversion builds a new object and leaves the record unchanged. Integer flags become bools on
// the way, and dates pass through DateFromUnixSeconds.
ostrac::Ref<Impl::UserProfile> GcUserProfileData::ToUserProfile() const
{
    // Only exactly 1 counts as a friend; a 2 would not, unlike the hidden and completed flags
    // below, where any nonzero value is true.
    return Impl::UserProfile::Create(userName, userID, isFriend == 1, UserState::Offline, image);
}

void GcUserProfileData::AddToArray(ostrac::Array<ostrac::Ref<Impl::UserProfile>>& array, int32_t number) const
{
    // With a length of 3, numbers 0 to 2 are stored, while -1 and 3 are logged and dropped.
    if (number < 0 || number >= array.Length())
    {
        Debug::Log("Index number out of bounds when setting user data");
        return;
    }
    array[number] = ToUserProfile();
}

ostrac::Ref<Impl::AchievementDescription> GcAchievementDescriptionData::ToAchievementDescription() const
{
    return Impl::AchievementDescription::Create(m_Identifier, m_Title, m_Image, m_AchievedDescription,
                                                m_UnachievedDescription, m_Hidden != 0, m_Points);
}

ostrac::Ref<Impl::Achievement> GcAchievementData::ToAchievement() const
{
    return Impl::Achievement::Create(m_Identifier, m_PercentCompleted, m_Completed != 0, m_Hidden != 0,
                                     DateFromUnixSeconds(m_LastReportedDate));
}

ostrac::Ref<Impl::Score> GcScoreData::ToScore() const
{
    // The low half goes through uint32_t first, because widening a negative int32_t directly would
    // fill the upper 32 bits with ones and wipe out the high half. High 1 and low -1 give
    // 0x1FFFFFFFF, or 8589934591; high -1 and low -2 give -2.
    const int64_t value = static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(m_ValueHigh)) << 32) |
                                               static_cast<uint32_t>(m_ValueLow));
    return Impl::Score::Create(m_Category, value, m_PlayerID, DateFromUnixSeconds(m_Date), m_FormattedValue, m_Rank);
}
}  // namespace MoxelEngine::SocialPlatforms::GameCenter

namespace GameCenter = MoxelEngine::SocialPlatforms::GameCenter;

#define MOXEL_GAMECENTER_STRUCT(Type) OSTRAC_STRUCT_IN(::MoxelEngine::kGameCenterScope, GameCenter::Type)

MOXEL_GAMECENTER_STRUCT(GcUserProfileData) { OSTRAC_FIELDS(userName, userID, isFriend, image); }
MOXEL_GAMECENTER_STRUCT(GcAchievementDescriptionData)
{
    OSTRAC_FIELDS(m_Identifier, m_Title, m_Image, m_AchievedDescription, m_UnachievedDescription, m_Hidden, m_Points);
}
MOXEL_GAMECENTER_STRUCT(GcAchievementData)
{
    OSTRAC_FIELDS(m_Identifier, m_PercentCompleted, m_Completed, m_Hidden, m_LastReportedDate);
}
MOXEL_GAMECENTER_STRUCT(GcScoreData)
{
    OSTRAC_FIELDS(m_Category, m_ValueLow, m_ValueHigh, m_Date, m_FormattedValue, m_PlayerID, m_Rank);
}
