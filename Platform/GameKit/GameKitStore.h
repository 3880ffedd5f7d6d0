// The service's SQLite database: the local player, the other players (with
// which of them are friends), achievement descriptions with their images,
// the local player's achievements, leaderboards and scores, and the
// operations configured to fail. Every statement is a prepared one with
// bound parameters. One thread uses a store at a time.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Platform/GameKit/GameKitTypes.h"

struct sqlite3;

// A player row with what only the store needs.
struct GKStoredPlayer
{
    GKPlayer player;
    std::vector<uint8_t> photo;
    // How long the photo takes to arrive.
    int32_t photoDelayMilliseconds = 0;
};

struct GKStoredScore
{
    std::string category;
    std::string playerID;
    int64_t value = 0;
    int64_t date = 0;
};

class GameKitStore
{
public:
    // The schema every store has, created when missing ("CREATE TABLE IF NOT EXISTS").
    static const char* const kSchema;
    // How long a statement waits for another connection's lock before it
    // fails as busy: long enough for another process's save to end.
    static constexpr int kBusyTimeoutMilliseconds = 2000;

    ~GameKitStore();
    GameKitStore(const GameKitStore&) = delete;
    GameKitStore& operator=(const GameKitStore&) = delete;

    // Opens (creating when missing) the database and its tables; null, with
    // the reason logged, when the file cannot be opened. A file that opens but
    // is no database of the service's gives a store that is unusable.
    static GameKitStore* Open(const std::string& path);

    // Why the store answers nothing (the logged error, naming the database);
    // empty for a usable store.
    const std::string& UnusableReason() const { return m_UnusableReason; }

    std::optional<GKStoredPlayer> LocalPlayer();
    // The local player, made on first use with the alias and a new player ID;
    // none, with the logged error naming the database, when the store cannot
    // read or make it.
    std::optional<GKStoredPlayer> LocalPlayerMadeOnFirstUse(const std::string& alias, std::string& error);
    std::optional<GKStoredPlayer> Player(const std::string& playerID);
    // Friends of the local player, in row order.
    std::vector<std::string> FriendIDs();
    std::vector<GKAchievementDescription> AchievementDescriptions();
    std::optional<std::vector<uint8_t>> AchievementImage(const std::string& identifier);
    std::vector<GKAchievement> Achievements();
    // A save that finds the database still locked after the busy timeout is
    // kept, with a warning, and written again before the next save or read
    // (in the order of the saves); it counts as saved. One still kept when
    // the store closes is logged as lost.
    bool SaveAchievement(const GKAchievement& achievement);
    bool DeleteAchievements();
    bool AddScore(const GKStoredScore& score);
    std::vector<GKStoredScore> Scores(const std::string& category, int64_t since);
    std::string LeaderboardTitle(const std::string& category);
    // The message of an operation configured to fail; none when it works.
    std::optional<std::string> FailureOf(const char* operation);

private:
    GameKitStore(sqlite3* database, std::string unusableReason)
        : m_Database(database), m_UnusableReason(std::move(unusableReason))
    {}

    // None without an error when the store has no local player yet.
    std::optional<GKStoredPlayer> LocalPlayerRow(std::string& error);

    // A save that found the database locked: what it saves (for the log)
    // and the write, which answers SQLite's result code.
    struct KeptWrite
    {
        std::string description;
        std::function<int()> write;
    };

    bool Save(std::string description, std::function<int()> write);
    // Writes the kept saves in order, stopping at one that is still locked out.
    void WriteKeptSaves();
    int InsertScore(const GKStoredScore& score);
    int UpsertAchievement(const GKAchievement& achievement);

    sqlite3* m_Database;
    std::string m_UnusableReason;
    std::vector<KeptWrite> m_KeptWrites;
};
