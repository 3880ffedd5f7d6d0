// MoxelEngine.SocialPlatforms.Impl.Leaderboard: a leaderboard query (which
// board, whose scores, which ranks, over what time) and what the platform
// answered.
#pragma once

#include <cstdint>

#include "Managed/Engine/SocialPlatforms/Score.h"
#include "Managed/Engine/SocialPlatforms/SocialEnums.h"

namespace MoxelEngine::SocialPlatforms::Impl
{
class Leaderboard : public ostrac::Object
{
public:
    // Id and title "Invalid", ranks 1 to 10, Global, AllTime, no scores.
    Leaderboard();
    static ostrac::Ref<Leaderboard> Create();

    void SetLocalUserScore(const ostrac::Ref<Score>& score) { m_LocalUserScore = score; }
    void SetMaxRange(uint32_t maxRange) { m_MaxRange = maxRange; }
    void SetScores(const ostrac::Array<ostrac::Ref<Score>>& scores) { m_Scores = scores; }
    void SetTitle(const ostrac::Ref<ostrac::String>& title) { m_Title = title; }
    ostrac::Array<ostrac::Ref<ostrac::String>> GetUserFilter() const { return m_UserIDs; }
    bool loading() const { return m_Loading; }
    ostrac::Ref<Score> localUserScore() const { return m_LocalUserScore; }
    uint32_t maxRange() const { return m_MaxRange; }
    ostrac::Array<ostrac::Ref<Score>> scores() const { return m_Scores; }
    ostrac::Ref<ostrac::String> title() const { return m_Title; }

    // "ID: '" id "' Title: '" title "' Loading: '" loading "' Range: [" from
    // "," count "] MaxRange: '" maxRange "' Scores: '" n "' UserScope: '"
    // scope "' TimeScope: '" scope "' UserFilter: '" n (no closing quote).
    ostrac::Ref<ostrac::String> ToString() const;

    ostrac::Ref<ostrac::String> id;
    UserScope userScope = UserScope::Global;
    Range range{1, 10};
    TimeScope timeScope = TimeScope::AllTime;

private:
    OSTRAC_REGISTRATION_ACCESS;
    bool m_Loading = false;
    ostrac::Ref<Score> m_LocalUserScore;
    uint32_t m_MaxRange = 0;
    ostrac::Array<ostrac::Ref<Score>> m_Scores;
    ostrac::Ref<ostrac::String> m_Title;
    ostrac::Array<ostrac::Ref<ostrac::String>> m_UserIDs;
};
}  // namespace MoxelEngine::SocialPlatforms::Impl
