// What the local Game Center service hands out: players, achievements and
// their descriptions, scores and leaderboard queries, and the error a
// request can end with. Dates are whole seconds since 1970-01-01 UTC.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct GKError
{
    std::string localizedDescription;
};

struct GKPlayer
{
    std::string playerID;
    std::string alias;
    bool isFriend = false;
    bool isUnderage = false;
};

struct GKAchievement
{
    std::string identifier;
    double percentComplete = 0.0;
    bool hidden = false;
    int64_t lastReportedDate = 0;
    bool showsCompletionBanner = false;

    bool IsCompleted() const { return percentComplete >= 100.0; }
};

struct GKAchievementDescription
{
    std::string identifier;
    std::string title;
    std::string achievedDescription;
    std::string unachievedDescription;
    bool hidden = false;
    int32_t maximumPoints = 0;
};

struct GKScore
{
    std::string category;
    int64_t value = 0;
    int64_t date = 0;
    std::string formattedValue;
    std::string playerID;
    int32_t rank = 0;
};

// Time scopes: 0 today, 1 this week, 2 all time. Player scopes: 0 everyone,
// 1 friends (and the local player) only.
constexpr int32_t kGKTimeScopeToday = 0;
constexpr int32_t kGKTimeScopeWeek = 1;
constexpr int32_t kGKTimeScopeAllTime = 2;
constexpr int32_t kGKPlayerScopeGlobal = 0;
constexpr int32_t kGKPlayerScopeFriendsOnly = 1;

// One leaderboard query and, once loaded, its answer. Each player counts
// with their best score; ranks start at 1.
struct GKLeaderboard
{
    std::string category;
    // When not empty, only these players' scores count.
    std::vector<std::string> playerIDs;
    int32_t timeScope = kGKTimeScopeAllTime;
    int32_t playerScope = kGKPlayerScopeGlobal;
    int32_t rangeLocation = 1;
    int32_t rangeLength = 10;

    std::atomic<bool> loading{false};
    std::vector<GKScore> scores;
    std::optional<GKScore> localPlayerScore;
    uint32_t maxRange = 0;
    std::string title;
};

// The views the service shows over the game; recorded when headless.
enum class GKViewKind
{
    kAchievements,
    kLeaderboard,
};

struct GKViewRecord
{
    GKViewKind kind;
    // Leaderboard views only: the category ("" for all boards) and time scope.
    std::string category;
    int32_t timeScope = kGKTimeScopeAllTime;
    bool finished = false;
};
