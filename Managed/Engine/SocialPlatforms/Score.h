// MoxelEngine.SocialPlatforms.Impl.Score: one player's value on a leaderboard.
#pragma once

#include <cstdint>

#include "Managed/Engine/SocialPlatforms/UserProfile.h"
#include "Platform/ScriptRuntime/CoreLibrary.h"

namespace MoxelEngine::SocialPlatforms::Impl
{
class Score : public ostrac::Object
{
public:
    static ostrac::Ref<Score> Create(const ostrac::Ref<ostrac::String>& leaderboardID, int64_t value,
                                     const ostrac::Ref<ostrac::String>& userID, ostrac::DateTime date,
                                     const ostrac::Ref<ostrac::String>& formattedValue, int32_t rank);
    // User "0", dated now (local time), no formatted value, rank -1.
    static ostrac::Ref<Score> Create(const ostrac::Ref<ostrac::String>& leaderboardID, int64_t value);

    ostrac::DateTime date() const { return m_Date; }
    ostrac::Ref<ostrac::String> formattedValue() const { return m_FormattedValue; }
    ostrac::Ref<ostrac::String> userID() const { return m_UserID; }
    int32_t rank() const { return m_Rank; }

    // "Rank: '" rank "' Value: '" value "' Category: '" leaderboardID
    // "' PlayerID: '" userID "' Date: '" date (no closing quote).
    ostrac::Ref<ostrac::String> ToString() const;

    ostrac::Ref<ostrac::String> leaderboardID;
    int64_t value = 0;

private:
    OSTRAC_REGISTRATION_ACCESS;
    ostrac::DateTime m_Date;
    ostrac::Ref<ostrac::String> m_FormattedValue;
    ostrac::Ref<ostrac::String> m_UserID;
    int32_t m_Rank = 0;
};
}  // namespace MoxelEngine::SocialPlatforms::Impl
