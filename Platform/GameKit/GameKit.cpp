// The local Game Center service over its store and worker.
#include "Platform/GameKit/GameKit.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <map>

#include "Platform/Host/BundleInfo.h"
#include "Platform/Host/StandardPaths.h"

const char* const kGameKitDatabaseKey = "GameKitDatabase";
const char* const kGameKitPlayerAliasKey = "GameKitPlayerAlias";
const char* const kGameKitNotAuthenticatedMessage = "The requested operation could not be completed because the local "
                                                    "player has not been authenticated.";

namespace
{
constexpr int64_t kSecondsPerDay = 24 * 60 * 60;
constexpr size_t kPasswordEntryBufferSize = 4096;
constexpr const char* kFallbackPlayerAlias = "Player";

std::unique_ptr<GameKit> g_GameKit;
bool g_Decided = false;

int64_t Now() { return static_cast<int64_t>(std::time(nullptr)); }

int64_t StartOfTimeScope(int32_t timeScope)
{
    switch (timeScope)
    {
        case kGKTimeScopeToday:
            return Now() - kSecondsPerDay;
        case kGKTimeScopeWeek:
            return Now() - 7 * kSecondsPerDay;
        default:
            return INT64_MIN;
    }
}

std::string ConfiguredDatabasePath()
{
    const char* configured = GetBundleInfoString(kGameKitDatabaseKey);
    if (configured == nullptr || *configured == '\0')
        return std::string();
    if (*configured == '/')
        return configured;
    // The players' data is the user's: the bundle folder is the program's,
    // shared by every user and every run.
    const std::string library = GetLibraryFolderPath();
    if (library.empty())
        return std::string();
    std::error_code ignored;
    std::filesystem::create_directories(library, ignored);
    return library + "/" + configured;
}

// The name a new local player takes: the setting's, else the user's login
// name, as a machine's first Game Center account would take it.
std::string AliasForNewLocalPlayer()
{
    const char* configured = GetBundleInfoString(kGameKitPlayerAliasKey);
    if (configured != nullptr && *configured != '\0')
        return configured;
    passwd entry;
    passwd* found = nullptr;
    std::vector<char> buffer(kPasswordEntryBufferSize);
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_name != nullptr && *found->pw_name != '\0')
        return found->pw_name;
    return kFallbackPlayerAlias;
}

// Each player's best score (the earlier of equal ones), best first.
std::vector<GKScore> RankBestScores(const std::vector<GKStoredScore>& stored)
{
    std::map<std::string, GKStoredScore> best;
    for (const GKStoredScore& score : stored)
    {
        auto [entry, added] = best.emplace(score.playerID, score);
        if (!added && (score.value > entry->second.value ||
                       (score.value == entry->second.value && score.date < entry->second.date)))
            entry->second = score;
    }
    std::vector<GKScore> ranked;
    for (const auto& [playerID, score] : best)
        ranked.push_back(GKScore{score.category, score.value, score.date, std::to_string(score.value), playerID, 0});
    // Equal scores rank by who got there first, then by player.
    std::sort(ranked.begin(), ranked.end(), [](const GKScore& a, const GKScore& b) {
        if (a.value != b.value)
            return a.value > b.value;
        return a.date != b.date ? a.date < b.date : a.playerID < b.playerID;
    });
    for (size_t i = 0; i < ranked.size(); ++i)
        ranked[i].rank = static_cast<int32_t>(i + 1);
    return ranked;
}
}  // namespace

GameKit* GameKit::Get()
{
    if (!g_Decided)
    {
        g_Decided = true;
        const std::string path = ConfiguredDatabasePath();
        if (!path.empty())
            Configure(path);
    }
    return g_GameKit.get();
}

bool GameKit::Configure(const std::string& databasePath)
{
    g_Decided = true;
    g_GameKit.reset();
    if (databasePath.empty())
        return false;
    std::unique_ptr<GameKitStore> store(GameKitStore::Open(databasePath));
    if (!store)
        return false;
    g_GameKit.reset(new GameKit(std::move(store)));
    return true;
}

void GameKit::Reset()
{
    g_GameKit.reset();
    g_Decided = false;
}

void GameKit::Run(const char* operation, bool needsLocalPlayer, std::function<void()> work,
                  std::function<void(const GKError&)> fail)
{
    m_Worker.Post([this, operation, needsLocalPlayer, work = std::move(work), fail = std::move(fail)] {
        if (needsLocalPlayer && !IsAuthenticated())
        {
            fail(GKError{kGameKitNotAuthenticatedMessage});
            return;
        }
        if (!m_Store->UnusableReason().empty())
        {
            fail(GKError{m_Store->UnusableReason()});
            return;
        }
        if (std::optional<std::string> failure = m_Store->FailureOf(operation))
        {
            fail(GKError{*failure});
            return;
        }
        work();
    });
}

void GameKit::Authenticate(Done done)
{
    // The settings are read here, on the caller's thread, never on the worker.
    Run(
        "authenticate", false,
        [this, done, alias = AliasForNewLocalPlayer()] {
            std::string failure;
            std::optional<GKStoredPlayer> local = m_Store->LocalPlayerMadeOnFirstUse(alias, failure);
            if (!local)
            {
                const GKError error{failure};
                done(&error);
                return;
            }
            {
                std::lock_guard<std::mutex> lock(m_Mutex);
                m_Authenticated = true;
                m_LocalPlayer = local->player;
            }
            done(nullptr);
        },
        [done](const GKError& error) { done(&error); });
}

bool GameKit::IsAuthenticated() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Authenticated;
}

GKPlayer GameKit::LocalPlayer() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_LocalPlayer;
}

void GameKit::LoadFriendIDs(Loaded<std::vector<std::string>> done)
{
    Run(
        "loadFriends", true, [this, done] { done(m_Store->FriendIDs(), nullptr); },
        [done](const GKError& error) { done({}, &error); });
}

void GameKit::LoadPlayers(std::vector<std::string> playerIDs, Loaded<std::vector<GKPlayer>> done)
{
    Run(
        "loadPlayers", false,
        [this, done, playerIDs = std::move(playerIDs)] {
            std::vector<GKPlayer> players;
            for (const std::string& id : playerIDs)
            {
                if (std::optional<GKStoredPlayer> stored = m_Store->Player(id))
                    players.push_back(stored->player);
            }
            done(std::move(players), nullptr);
        },
        [done](const GKError& error) { done({}, &error); });
}

void GameKit::LoadPhoto(const std::string& playerID, Loaded<Bytes> done)
{
    Run(
        "loadPhoto", false,
        [this, done, playerID] {
            std::optional<GKStoredPlayer> stored = m_Store->Player(playerID);
            if (!stored)
            {
                std::optional<GKStoredPlayer> local = m_Store->LocalPlayer();
                if (local && local->player.playerID == playerID)
                    stored = std::move(local);
            }
            if (!stored || stored->photo.empty())
            {
                const GKError error{"The player has no photo."};
                done({}, &error);
                return;
            }
            // The photo arrives after its own delay, still on the worker.
            m_Worker.PostAfter(std::chrono::milliseconds(std::max(0, stored->photoDelayMilliseconds)),
                               [done, photo = std::move(stored->photo)]() mutable { done(std::move(photo), nullptr); });
        },
        [done](const GKError& error) { done({}, &error); });
}

void GameKit::LoadAchievementDescriptions(Loaded<std::vector<GKAchievementDescription>> done)
{
    Run(
        "loadAchievementDescriptions", false, [this, done] { done(m_Store->AchievementDescriptions(), nullptr); },
        [done](const GKError& error) { done({}, &error); });
}

void GameKit::LoadAchievementImage(const std::string& identifier, Loaded<Bytes> done)
{
    Run(
        "loadAchievementImage", false,
        [this, done, identifier] {
            std::optional<Bytes> image = m_Store->AchievementImage(identifier);
            if (!image || image->empty())
            {
                const GKError error{"The achievement has no image."};
                done({}, &error);
                return;
            }
            done(std::move(*image), nullptr);
        },
        [done](const GKError& error) { done({}, &error); });
}

void GameKit::LoadAchievements(Loaded<std::vector<GKAchievement>> done)
{
    Run(
        "loadAchievements", true, [this, done] { done(m_Store->Achievements(), nullptr); },
        [done](const GKError& error) { done({}, &error); });
}

void GameKit::ReportAchievement(const GKAchievement& achievement, Done done)
{
    Run(
        "reportAchievement", true,
        [this, done, achievement] {
            GKAchievement reported = achievement;
            reported.lastReportedDate = Now();
            if (!m_Store->SaveAchievement(reported))
            {
                const GKError error{"The achievement could not be stored."};
                done(&error);
                return;
            }
            done(nullptr);
        },
        [done](const GKError& error) { done(&error); });
}

void GameKit::ResetAchievements(Done done)
{
    Run(
        "resetAchievements", true,
        [this, done] {
            if (!m_Store->DeleteAchievements())
            {
                const GKError error{"The achievements could not be reset."};
                done(&error);
                return;
            }
            done(nullptr);
        },
        [done](const GKError& error) { done(&error); });
}

void GameKit::ReportScore(const std::string& category, int64_t value, Done done)
{
    Run(
        "reportScore", true,
        [this, done, category, value] {
            if (!m_Store->AddScore(GKStoredScore{category, LocalPlayer().playerID, value, Now()}))
            {
                const GKError error{"The score could not be stored."};
                done(&error);
                return;
            }
            done(nullptr);
        },
        [done](const GKError& error) { done(&error); });
}

void GameKit::LoadScores(std::shared_ptr<GKLeaderboard> leaderboard, Done done)
{
    leaderboard->loading = true;
    auto finish = [leaderboard, done](const GKError* error) {
        leaderboard->loading = false;
        done(error);
    };
    Run(
        "loadScores", true,
        [this, leaderboard, finish] {
            std::vector<GKStoredScore> stored = m_Store->Scores(leaderboard->category,
                                                                StartOfTimeScope(leaderboard->timeScope));
            const std::string localID = LocalPlayer().playerID;
            const std::vector<std::string> friends = m_Store->FriendIDs();
            auto counts = [&](const std::string& playerID) {
                if (!leaderboard->playerIDs.empty())
                    return std::find(leaderboard->playerIDs.begin(), leaderboard->playerIDs.end(), playerID) !=
                           leaderboard->playerIDs.end();
                if (leaderboard->playerScope == kGKPlayerScopeFriendsOnly)
                    return playerID == localID || std::find(friends.begin(), friends.end(), playerID) != friends.end();
                return true;
            };
            std::erase_if(stored, [&](const GKStoredScore& score) { return !counts(score.playerID); });
            std::vector<GKScore> ranked = RankBestScores(stored);

            leaderboard->scores.clear();
            leaderboard->localPlayerScore.reset();
            const int64_t first = std::max<int64_t>(1, leaderboard->rangeLocation);
            const int64_t last = first + std::max<int64_t>(0, leaderboard->rangeLength);
            for (const GKScore& score : ranked)
            {
                if (score.rank >= first && score.rank < last)
                    leaderboard->scores.push_back(score);
                if (score.playerID == localID)
                    leaderboard->localPlayerScore = score;
            }
            leaderboard->maxRange = static_cast<uint32_t>(ranked.size());
            leaderboard->title = m_Store->LeaderboardTitle(leaderboard->category);
            finish(nullptr);
        },
        [finish](const GKError& error) { finish(&error); });
}

void GameKit::PresentView(GKViewKind kind, const std::string& category, int32_t timeScope,
                          std::function<void()> finished)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Views.push_back(GKViewRecord{kind, category, timeScope, false});
    m_ViewFinished = std::move(finished);
}

bool GameKit::FinishPresentedView()
{
    std::function<void()> finished;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        auto shown = std::find_if(m_Views.rbegin(), m_Views.rend(), [](const GKViewRecord& view) { return !view.finished; });
        if (shown == m_Views.rend())
            return false;
        shown->finished = true;
        finished = std::move(m_ViewFinished);
        m_ViewFinished = nullptr;
    }
    if (finished)
        finished();
    return true;
}

std::vector<GKViewRecord> GameKit::RecordedViews() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Views;
}
