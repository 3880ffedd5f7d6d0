// The records the Game Center bridge fills (MoxelEngine.SocialPlatforms.
// GameCenter), each converted into the record class scripts read. Dates are
// whole seconds since 1970-01-01 00:00:00; a score's value arrives as two
// 32-bit halves.
#pragma once

#include <cstdint>

#include "Managed/Engine/SocialPlatforms/Achievement.h"
#include "Managed/Engine/SocialPlatforms/Score.h"
#include "Managed/Engine/SocialPlatforms/UserProfile.h"

namespace MoxelEngine::SocialPlatforms::GameCenter
{
struct GcUserProfileData
{
    ostrac::Ref<ostrac::String> userName;
    ostrac::Ref<ostrac::String> userID;
    int32_t isFriend = 0;
    ostrac::Ref<Texture2D> image;

    // Offline; a friend when isFriend is 1.
    ostrac::Ref<Impl::UserProfile> ToUserProfile() const;
    // Element `number` becomes ToUserProfile(); outside the array the log
    // says "Index number out of bounds when setting user data" and the array
    // stays as it was.
    void AddToArray(ostrac::Array<ostrac::Ref<Impl::UserProfile>>& array, int32_t number) const;
};

struct GcAchievementDescriptionData
{
    ostrac::Ref<ostrac::String> m_Identifier;
    ostrac::Ref<ostrac::String> m_Title;
    ostrac::Ref<Texture2D> m_Image;
    ostrac::Ref<ostrac::String> m_AchievedDescription;
    ostrac::Ref<ostrac::String> m_UnachievedDescription;
    int32_t m_Hidden = 0;
    int32_t m_Points = 0;

    ostrac::Ref<Impl::AchievementDescription> ToAchievementDescription() const;
};

struct GcAchievementData
{
    ostrac::Ref<ostrac::String> m_Identifier;
    double m_PercentCompleted = 0.0;
    int32_t m_Completed = 0;
    int32_t m_Hidden = 0;
    int32_t m_LastReportedDate = 0;

    ostrac::Ref<Impl::Achievement> ToAchievement() const;
};

struct GcScoreData
{
    ostrac::Ref<ostrac::String> m_Category;
    int32_t m_ValueLow = 0;
    int32_t m_ValueHigh = 0;
    int32_t m_Date = 0;
    ostrac::Ref<ostrac::String> m_FormattedValue;
    ostrac::Ref<ostrac::String> m_PlayerID;
    int32_t m_Rank = 0;

    // The high half shifted up, OR the low half taken as unsigned.
    ostrac::Ref<Impl::Score> ToScore() const;
};
}  // namespace MoxelEngine::SocialPlatforms::GameCenter
