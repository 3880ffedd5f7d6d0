// MoxelEngine.Social: the scripts' door to the platform's social service,
// forwarding to the active platform. ActivePlatform makes that platform (the
// Game Center platform) on first use and keeps it for the process.
#pragma once

#include <cstdint>

#include "Managed/Engine/SocialPlatforms/Achievement.h"
#include "Managed/Engine/SocialPlatforms/Leaderboard.h"
#include "Managed/Engine/SocialPlatforms/UserProfile.h"

namespace MoxelEngine::SocialPlatforms
{
using BoolCallback = Events::MoxelAction<bool>;
using AchievementDescriptionsCallback = Events::MoxelAction<ostrac::Array<ostrac::Ref<Impl::AchievementDescription>>>;
using AchievementsCallback = Events::MoxelAction<ostrac::Array<ostrac::Ref<Impl::Achievement>>>;
using ScoresCallback = Events::MoxelAction<ostrac::Array<ostrac::Ref<Impl::Score>>>;
using UsersCallback = Events::MoxelAction<ostrac::Array<ostrac::Ref<Impl::UserProfile>>>;

// MoxelEngine.SocialPlatforms.ISocialPlatform, its operations in slot order.
// A leaderboard arrives as any object and must be the social API's Leaderboard.
class ISocialPlatform
{
public:
    virtual ~ISocialPlatform() = default;
    virtual ostrac::Ref<Impl::LocalUser> localUser() = 0;
    virtual void ReportProgress(const ostrac::Ref<ostrac::String>& achievementID, double progress,
                                const ostrac::Ref<BoolCallback>& callback) = 0;
    virtual void ReportScore(int64_t score, const ostrac::Ref<ostrac::String>& board,
                             const ostrac::Ref<BoolCallback>& callback) = 0;
    // LocalUser::Authenticate passes itself here as a raw pointer, with its callback unchanged,
    // null included.
    virtual void Authenticate(Impl::LocalUser* user, const ostrac::Ref<BoolCallback>& callback) = 0;
    virtual void LoadFriends(Impl::LocalUser* user, const ostrac::Ref<BoolCallback>& callback) = 0;
    // This and LoadAchievements return nothing; the fetched array is the callback's argument,
    // whereas LoadFriends reports just a bool.
    virtual void LoadAchievementDescriptions(const ostrac::Ref<AchievementDescriptionsCallback>& callback) = 0;
    virtual void LoadAchievements(const ostrac::Ref<AchievementsCallback>& callback) = 0;
    virtual void LoadScores(const ostrac::Ref<ostrac::String>& leaderboardID,
                            const ostrac::Ref<ScoresCallback>& callback) = 0;
    // The first argument selects the overload: a string reference asks by ID and hands the scores
    // to the callback, an object pointer names a board and the callback carries only a bool.
    virtual void LoadScores(ostrac::Object* board, const ostrac::Ref<BoolCallback>& callback) = 0;
    virtual bool GetLoading(ostrac::Object* board) = 0;
    virtual void ShowAchievementsUI() = 0;
    virtual void ShowLeaderboardUI() = 0;
    virtual void LoadUsers(const ostrac::Array<ostrac::Ref<ostrac::String>>& userIDs,
                           const ostrac::Ref<UsersCallback>& callback) = 0;
    // What this makes can be passed back as the board of LoadScores and GetLoading.
    virtual ostrac::Ref<Impl::Leaderboard> CreateLeaderboard() = 0;
    virtual ostrac::Ref<Impl::Achievement> CreateAchievement() = 0;
};

// Owner of the single platform reference. SelectSocialPlatform is private because each call stores
// a new platform over the old one, and pointers handed out earlier would lose the reference that
// kept them alive.
class ActivePlatform : public ostrac::Object
{
public:
    // Made on first use, then the same for the process.
    static ISocialPlatform* Instance();

private:
    OSTRAC_REGISTRATION_ACCESS;
    static ISocialPlatform* SelectSocialPlatform();
    // The base type lets this header do without the Game Center one; Instance casts it back.
    static ostrac::Ref<ostrac::Object> _active;
};

// Stateless front: no platform is cached here, so each call goes through ActivePlatform::Instance,
// and the first one may create the platform.
class Social
{
public:
    static ISocialPlatform* Active() { return ActivePlatform::Instance(); }
    // Which user object comes back, and whether it is the same each time, is the platform's
    // decision.
    static ostrac::Ref<Impl::LocalUser> localUser() { return Active()->localUser(); }
    static void ReportProgress(const ostrac::Ref<ostrac::String>& achievementID, double progress,
                               const ostrac::Ref<BoolCallback>& callback)
    {
        // Arguments pass through untouched, so the range of progress, an unknown ID or a null
        // callback is for the platform to handle.
        Active()->ReportProgress(achievementID, progress, callback);
    }
    static void ReportScore(int64_t score, const ostrac::Ref<ostrac::String>& board,
                            const ostrac::Ref<BoolCallback>& callback)
    {
        Active()->ReportScore(score, board, callback);
    }
};
}  // namespace MoxelEngine::SocialPlatforms
