// The native Game Center layer that the internal calls of
// MoxelEngine.SocialPlatforms.GameCenter's GameCenterPlatform and
// GcLeaderboard reach. The layer belongs to the shell, which sits above the
// bindings: it installs its functions here at start-up, one per internal
// call, taking the script's arguments as native text. Without them every
// call answers false, empty or null and every request does nothing. The
// Game Center binding module's descriptor registers the calls.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Mono/ScriptingTypes.h"

struct GameCenterBackend
{
    void (*authenticate)();
    bool (*authenticated)();
    std::string (*userName)();
    std::string (*userID)();
    bool (*underage)();
    ScriptingObjectRef (*userImage)();
    void (*loadFriends)();
    void (*loadAchievementDescriptions)();
    void (*loadAchievements)();
    void (*reportProgress)(const std::string& identifier, double progress);
    void (*reportScore)(int64_t score, const std::string& leaderboard);
    void (*loadScores)(const std::string& leaderboard);
    void (*showAchievementsUI)();
    void (*showLeaderboardUI)();
    void (*loadUsers)(const std::vector<std::string>& identifiers);
    void (*resetAllAchievements)();
    void (*showDefaultAchievementBanner)(bool value);
    void (*showSpecificLeaderboardUI)(const std::string& identifier, int32_t timeScope);
    // The leaderboard calls get the script GcLeaderboard, never null.
    void (*loadLeaderboardScores)(ScriptingObjectPtr leaderboard, const std::string& category, int32_t from,
                                  int32_t count, int32_t playerScope, int32_t timeScope);
    void (*loadLeaderboardScoresWithUsers)(ScriptingObjectPtr leaderboard, const std::string& category,
                                           int32_t timeScope, const std::vector<std::string>& userIDs);
    bool (*leaderboardLoading)(ScriptingObjectPtr leaderboard);
    void (*disposeLeaderboard)(ScriptingObjectPtr leaderboard);
};

// Null uninstalls.
void SetGameCenterBackend(const GameCenterBackend* backend);
