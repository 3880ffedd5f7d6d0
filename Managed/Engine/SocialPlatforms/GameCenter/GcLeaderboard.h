// MoxelEngine.SocialPlatforms.GameCenter.GcLeaderboard: a leaderboard of the
// social API paired with its native part while it loads. The native layer
// hands the loaded scores, local score, range and title to it, and it
// passes them on to the leaderboard it serves.
#pragma once

#include <cstdint>

#include "Managed/Engine/SocialPlatforms/GameCenterRecords.h"
#include "Managed/Engine/SocialPlatforms/Leaderboard.h"

namespace MoxelEngine::SocialPlatforms::GameCenter
{
class GcLeaderboard : public ostrac::Object
{
public:
    static ostrac::Ref<GcLeaderboard> Create(Impl::Leaderboard* board);

    bool Contains(Impl::Leaderboard* board) const { return board == m_GenericLeaderboard.Get(); }
    Impl::Leaderboard* genericLeaderboard() const { return m_GenericLeaderboard.Get(); }

    // Called by the native layer; nothing happens without a leaderboard.
    void SetScores(const ostrac::Array<GcScoreData>& scoreDatas);
    void SetLocalScore(GcScoreData scoreData);
    void SetMaxRange(uint32_t maxRange);
    void SetTitle(const ostrac::Ref<ostrac::String>& title);

    void Internal_LoadScores(const ostrac::Ref<ostrac::String>& category, int32_t from, int32_t count,
                             int32_t playerScope, int32_t timeScope);
    void Internal_LoadScoresWithUsers(const ostrac::Ref<ostrac::String>& category, int32_t timeScope,
                                      const ostrac::Array<ostrac::Ref<ostrac::String>>& userIDs);
    bool Loading();
    // Frees the native part; nothing when there is none.
    void Dispose();
    bool HasNativePart() const { return m_InternalLeaderboard != nullptr; }

private:
    OSTRAC_REGISTRATION_ACCESS;
    // Dispose, then the base finaliser, also when Dispose raised.
    void Finalize();

    void* m_InternalLeaderboard = nullptr;
    ostrac::Ref<Impl::Leaderboard> m_GenericLeaderboard;
};
}  // namespace MoxelEngine::SocialPlatforms::GameCenter
