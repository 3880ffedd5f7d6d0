// MoxelEngine.SocialPlatforms.GameCenter.GameCenterPlatform: the social
// platform on this device. Requests go to the native Game Center layer by
// internal calls; the results come back as calls of the static result
// methods below (by name), which fill the social API's objects and call the
// script's callback. Each kind of request keeps only its last callback.
// Requests other than authentication, friends, the views and the static
// ones need an authenticated local user; without one they log "Must
// authenticate first" and answer at once with false or an empty array.
#pragma once

#include <cstdint>

#include "Managed/Engine/SocialPlatforms/GameCenter/GcLeaderboard.h"
#include "Managed/Engine/SocialPlatforms/GameCenterRecords.h"
#include "Managed/Engine/SocialPlatforms/Social.h"
#include "Platform/ScriptRuntime/List.h"

namespace MoxelEngine::SocialPlatforms::GameCenter
{
class GameCenterPlatform : public ostrac::Object, public ISocialPlatform
{
public:
    using UserProfiles = ostrac::Array<ostrac::Ref<Impl::UserProfile>>;

    ostrac::Ref<Impl::LocalUser> localUser() override;
    void ReportProgress(const ostrac::Ref<ostrac::String>& achievementID, double progress,
                        const ostrac::Ref<BoolCallback>& callback) override;
    void ReportScore(int64_t score, const ostrac::Ref<ostrac::String>& board,
                     const ostrac::Ref<BoolCallback>& callback) override;
    void Authenticate(Impl::LocalUser* user, const ostrac::Ref<BoolCallback>& callback) override;
    void LoadFriends(Impl::LocalUser* user, const ostrac::Ref<BoolCallback>& callback) override;
    void LoadAchievementDescriptions(const ostrac::Ref<AchievementDescriptionsCallback>& callback) override;
    void LoadAchievements(const ostrac::Ref<AchievementsCallback>& callback) override;
    void LoadScores(const ostrac::Ref<ostrac::String>& leaderboardID, const ostrac::Ref<ScoresCallback>& callback) override;
    // Raises System.InvalidCastException for anything but the social API's Leaderboard.
    void LoadScores(ostrac::Object* board, const ostrac::Ref<BoolCallback>& callback) override;
    bool GetLoading(ostrac::Object* board) override;
    void ShowAchievementsUI() override;
    void ShowLeaderboardUI() override;
    void LoadUsers(const ostrac::Array<ostrac::Ref<ostrac::String>>& userIDs,
                   const ostrac::Ref<UsersCallback>& callback) override;
    ostrac::Ref<Impl::Leaderboard> CreateLeaderboard() override;
    ostrac::Ref<Impl::Achievement> CreateAchievement() override;

    static void ResetAllAchievements(const ostrac::Ref<BoolCallback>& callback);
    static void ShowDefaultAchievementCompletionBanner(bool value);
    static void ShowLeaderboardUI(const ostrac::Ref<ostrac::String>& leaderboardID, TimeScope timeScope);

    // The result methods the native layer calls by name.
    static void AuthenticateCallbackWrapper(int32_t result);
    static void ClearFriends(int32_t size);
    static void SetFriends(GcUserProfileData data, int32_t number);
    static void SetFriendImage(const ostrac::Ref<Texture2D>& texture, int32_t number);
    static void TriggerFriendsCallbackWrapper(int32_t result);
    static void ClearUsers(int32_t size);
    static void SetUser(GcUserProfileData data, int32_t number);
    static void SetUserImage(const ostrac::Ref<Texture2D>& texture, int32_t number);
    static void TriggerUsersCallbackWrapper();
    static void ClearAchievementDescriptions(int32_t size);
    static void SetAchievementDescription(GcAchievementDescriptionData data, int32_t number);
    static void SetAchievementDescriptionImage(const ostrac::Ref<Texture2D>& texture, int32_t number);
    static void TriggerAchievementDescriptionCallback();
    static void AchievementCallbackWrapper(const ostrac::Array<GcAchievementData>& result);
    static void ProgressCallbackWrapper(bool success);
    static void ScoreCallbackWrapper(bool success);
    static void ScoreLoaderCallbackWrapper(const ostrac::Array<GcScoreData>& result);
    static void LeaderboardCallbackWrapper(bool success);
    static void TriggerResetAchievementCallback(bool result);

    // The leaderboards handed to leaderboard loads whose load still runs.
    static int32_t LoadingBoardCount();

private:
    OSTRAC_REGISTRATION_ACCESS;
    static bool VerifyAuthentication();
    // Made on first use; filled when the native side reports an
    // authenticated player while the user still has the fresh identifier.
    static ostrac::Ref<Impl::LocalUser> CurrentLocalUser();
    static void PopulateLocalUser();
    static void SafeClearArray(UserProfiles& array, int32_t size);
    static void SafeSetUserImage(UserProfiles& array, const ostrac::Ref<Texture2D>& texture, int32_t number);
    // Drops the boards whose load has finished, their native parts freed.
    static void ForgetFinishedBoards();

    static ostrac::Ref<BoolCallback> s_AuthenticateCallback;
    static ostrac::Ref<BoolCallback> s_FriendsCallback;
    static ostrac::Ref<AchievementDescriptionsCallback> s_AchievementDescriptionLoaderCallback;
    static ostrac::Ref<AchievementsCallback> s_AchievementLoaderCallback;
    static ostrac::Ref<BoolCallback> s_ProgressCallback;
    static ostrac::Ref<BoolCallback> s_ScoreCallback;
    static ostrac::Ref<ScoresCallback> s_ScoreLoaderCallback;
    static ostrac::Ref<BoolCallback> s_LeaderboardCallback;
    static ostrac::Ref<UsersCallback> s_UsersCallback;
    static ostrac::Array<ostrac::Ref<Impl::AchievementDescription>> s_adCache;
    static UserProfiles s_friends;
    static UserProfiles s_users;
    static ostrac::Ref<BoolCallback> s_ResetAchievements;
    static ostrac::Ref<Impl::LocalUser> m_LocalUser;
    static ostrac::Ref<ostrac::List<ostrac::Ref<GcLeaderboard>>> m_GcBoards;
};
}  // namespace MoxelEngine::SocialPlatforms::GameCenter
