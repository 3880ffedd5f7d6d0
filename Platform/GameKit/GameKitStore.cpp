// The store's statements over SQLite.
#include "Platform/GameKit/GameKitStore.h"

#include <sqlite3.h>

#include <random>

#include "Platform/Database/SQLiteStatement.h"

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"

// Open runs these statements in one sqlite3_exec call. Tables already in the file stay as they
// are, so a column added here does not reach an existing database. scores and local_player have no
// primary key: equal scores are kept as separate rows, and LocalPlayerRow takes the player row
// with the lowest rowid.
const char* const GameKitStore::kSchema =
    "CREATE TABLE IF NOT EXISTS local_player(player_id TEXT NOT NULL, alias TEXT, underage INTEGER DEFAULT 0, "
    "photo BLOB, photo_delay_ms INTEGER DEFAULT 0);"
    "CREATE TABLE IF NOT EXISTS players(player_id TEXT PRIMARY KEY, alias TEXT, is_friend INTEGER DEFAULT 0, "
    "photo BLOB, photo_delay_ms INTEGER DEFAULT 0);"
    "CREATE TABLE IF NOT EXISTS achievement_descriptions(identifier TEXT PRIMARY KEY, title TEXT, "
    "achieved_description TEXT, unachieved_description TEXT, hidden INTEGER DEFAULT 0, "
    "maximum_points INTEGER DEFAULT 0, image BLOB);"
    "CREATE TABLE IF NOT EXISTS achievements(identifier TEXT PRIMARY KEY, percent_complete REAL DEFAULT 0, "
    "hidden INTEGER DEFAULT 0, last_reported_date INTEGER DEFAULT 0);"
    "CREATE TABLE IF NOT EXISTS leaderboards(category TEXT PRIMARY KEY, title TEXT);"
    "CREATE TABLE IF NOT EXISTS scores(category TEXT NOT NULL, player_id TEXT NOT NULL, value INTEGER NOT NULL, "
    "date INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS failures(operation TEXT PRIMARY KEY, message TEXT);";

namespace
{
constexpr int kPlayerIDDigits = 10;

// Another connection holds the lock the statement needs.
bool IsLockedOut(int result)
{
    // The low byte holds the primary code; extended codes add detail above it.
    // SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xff is 5, which is SQLITE_BUSY.
    const int primary = result & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// Game Center's form of a player ID: "G:" and ten digits.
std::string NewPlayerID()
{
    std::random_device source;
    std::uniform_int_distribution<int> digit(0, 9);
    std::string id = "G:";
    for (int i = 0; i < kPlayerIDDigits; ++i)
        id += static_cast<char>('0' + digit(source));
    return id;
}

// The store's statements log their failures as Game Center's.
class Statement : public SQLiteStatement
{
public:
    Statement(sqlite3* database, const char* sql) : SQLiteStatement(database, sql, "GameKit") {}
};

// Expects a row that Step has reached, with the ID, alias, photo and delay in columns 0, 1, 3 and
// 4. Column 2 is underage in one table and is_friend in the other, so each caller reads it and
// passes the flag. Both SELECT lists must keep this order.
GKStoredPlayer ReadPlayer(const Statement& row, bool isFriend, bool isUnderage)
{
    GKStoredPlayer stored;
    stored.player.playerID = row.Text(0);
    stored.player.alias = row.Text(1);
    stored.player.isFriend = isFriend;
    stored.player.isUnderage = isUnderage;
    stored.photo = row.Blob(3);
    stored.photoDelayMilliseconds = static_cast<int32_t>(row.Integer(4));
    return stored;
}
}  // namespace

GameKitStore::~GameKitStore()
{
    // The last try has to come before the close, since the kept writes run on this connection. It
    // can hold up the destructor for about the busy timeout.
    WriteKeptSaves();
    for (const KeptWrite& kept : m_KeptWrites)
        LogError(FormatString("GameKit: %s is lost: the database %s stayed locked until it closed",
                              kept.description.c_str(), DatabaseFileName(m_Database))
                     .c_str());
    sqlite3_close(m_Database);
}

GameKitStore* GameKitStore::Open(const std::string& path)
{
    sqlite3* database = nullptr;
    // SQLITE_OPEN_NOMUTEX leaves out SQLite's own locking of the connection, so keeping to one
    // thread at a time is up to the callers.
    if (sqlite3_open_v2(path.c_str(), &database, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK)
    {
        LogError(FormatString("GameKit: cannot open the database %s: %s", path.c_str(),
                              database != nullptr ? sqlite3_errmsg(database) : "out of memory")
                     .c_str());
        // A failed open usually still gives a handle, which carries the error text, so it is
        // closed only after sqlite3_errmsg has been read.
        sqlite3_close(database);
        return nullptr;
    }
    sqlite3_busy_timeout(database, kBusyTimeoutMilliseconds);
    char* message = nullptr;
    // SQLite reads the file only now, so a file that is not a database passes the open and fails
    // here. A lock that outlasts the timeout also ends here and leaves the store unusable.
    if (sqlite3_exec(database, kSchema, nullptr, nullptr, &message) != SQLITE_OK)
    {
        const std::string reason = FormatString("GameKit: the database %s has no usable tables: %s", path.c_str(),
                                                message != nullptr ? message : "unknown error")
                                       .c_str();
        LogError(reason.c_str());
        sqlite3_free(message);
        sqlite3_close(database);
        return new GameKitStore(nullptr, reason);
    }
    return new GameKitStore(database, std::string());
}

std::optional<GKStoredPlayer> GameKitStore::LocalPlayer()
{
    std::string error;
    return LocalPlayerRow(error);
}

std::optional<GKStoredPlayer> GameKitStore::LocalPlayerRow(std::string& error)
{
    Statement statement(m_Database,
                        "SELECT player_id, alias, underage, photo, photo_delay_ms FROM local_player ORDER BY rowid LIMIT 1");
    if (!statement.Step())
    {
        // Step is false both for an empty table and for a failure. The error is empty in the first
        // case, which LocalPlayerMadeOnFirstUse relies on.
        error = statement.Error();
        return std::nullopt;
    }
    return ReadPlayer(statement, false, statement.Integer(2) != 0);
}

std::optional<GKStoredPlayer> GameKitStore::LocalPlayerMadeOnFirstUse(const std::string& alias, std::string& error)
{
    std::optional<GKStoredPlayer> local = LocalPlayerRow(error);
    // Only an empty table read without an error leads to the insert. After a failed read a player
    // may already exist, and inserting would add a second row.
    if (local || !error.empty())
        return local;
    Statement made(m_Database, "INSERT INTO local_player(player_id, alias) VALUES(?1, ?2)");
    made.Bind(1, NewPlayerID()).Bind(2, alias);
    if (!made.Execute())
    {
        error = made.Error();
        return std::nullopt;
    }
    // Read back so that the result carries the column defaults, such as underage 0.
    return LocalPlayerRow(error);
}

std::optional<GKStoredPlayer> GameKitStore::Player(const std::string& playerID)
{
    Statement statement(m_Database,
                        "SELECT player_id, alias, is_friend, photo, photo_delay_ms FROM players WHERE player_id = ?1");
    statement.Bind(1, playerID);
    if (!statement.Step())
        return std::nullopt;
    return ReadPlayer(statement, statement.Integer(2) != 0, false);
}

std::vector<std::string> GameKitStore::FriendIDs()
{
    Statement statement(m_Database, "SELECT player_id FROM players WHERE is_friend != 0 ORDER BY rowid");
    std::vector<std::string> ids;
    // The loop ends at the last row or at a failed step; the list then holds the rows read so far.
    while (statement.Step())
        ids.push_back(statement.Text(0));
    return ids;
}

std::vector<GKAchievementDescription> GameKitStore::AchievementDescriptions()
{
    Statement statement(m_Database, "SELECT identifier, title, achieved_description, unachieved_description, hidden, "
                                    "maximum_points FROM achievement_descriptions ORDER BY rowid");
    std::vector<GKAchievementDescription> descriptions;
    while (statement.Step())
    {
        GKAchievementDescription description;
        description.identifier = statement.Text(0);
        description.title = statement.Text(1);
        description.achievedDescription = statement.Text(2);
        description.unachievedDescription = statement.Text(3);
        description.hidden = statement.Integer(4) != 0;
        description.maximumPoints = static_cast<int32_t>(statement.Integer(5));
        descriptions.push_back(std::move(description));
    }
    return descriptions;
}

std::optional<std::vector<uint8_t>> GameKitStore::AchievementImage(const std::string& identifier)
{
    Statement statement(m_Database, "SELECT image FROM achievement_descriptions WHERE identifier = ?1");
    statement.Bind(1, identifier);
    // An unknown identifier, a failed read and a NULL image all give none.
    if (!statement.Step() || statement.IsNull(0))
        return std::nullopt;
    return statement.Blob(0);
}

std::vector<GKAchievement> GameKitStore::Achievements()
{
    // Kept saves were reported as saved, so they are written before reading. If the lock still
    // holds, the list comes without them.
    WriteKeptSaves();
    Statement statement(m_Database,
                        "SELECT identifier, percent_complete, hidden, last_reported_date FROM achievements ORDER BY rowid");
    std::vector<GKAchievement> achievements;
    while (statement.Step())
    {
        GKAchievement achievement;
        achievement.identifier = statement.Text(0);
        achievement.percentComplete = statement.Real(1);
        achievement.hidden = statement.Integer(2) != 0;
        achievement.lastReportedDate = statement.Integer(3);
        achievements.push_back(std::move(achievement));
    }
    return achievements;
}

bool GameKitStore::SaveAchievement(const GKAchievement& achievement)
{
    // The lambda copies the achievement because the write may run long after this call. The
    // captured this stays valid, as a kept lambda lives in the store's own queue.
    return Save("the achievement " + achievement.identifier,
                [this, achievement] { return UpsertAchievement(achievement); });
}

int GameKitStore::UpsertAchievement(const GKAchievement& achievement)
{
    // For an identifier already stored, the new percentage and date replace the old ones and
    // hidden keeps its first value. No maximum is taken: 80 followed by 50 leaves 50.
    Statement statement(m_Database,
                        "INSERT INTO achievements(identifier, percent_complete, hidden, last_reported_date) "
                        "VALUES(?1, ?2, ?3, ?4) ON CONFLICT(identifier) DO UPDATE SET "
                        "percent_complete = excluded.percent_complete, last_reported_date = excluded.last_reported_date");
    statement.Bind(1, achievement.identifier)
        .Bind(2, achievement.percentComplete)
        .Bind(3, static_cast<int64_t>(achievement.hidden ? 1 : 0))
        .Bind(4, achievement.lastReportedDate);
    statement.Execute();
    // The raw code, not a bool, lets Save tell a lock from other failures; SQLITE_DONE is success.
    return statement.Result();
}

bool GameKitStore::DeleteAchievements()
{
    Statement statement(m_Database, "DELETE FROM achievements");
    return statement.Execute();
}

bool GameKitStore::AddScore(const GKStoredScore& score)
{
    return Save(
        FormatString("the score %lld in %s", static_cast<long long>(score.value), score.category.c_str()).c_str(),
        [this, score] { return InsertScore(score); });
}

int GameKitStore::InsertScore(const GKStoredScore& score)
{
    Statement statement(m_Database, "INSERT INTO scores(category, player_id, value, date) VALUES(?1, ?2, ?3, ?4)");
    statement.Bind(1, score.category).Bind(2, score.playerID).Bind(3, score.value).Bind(4, score.date);
    statement.Execute();
    return statement.Result();
}

bool GameKitStore::Save(std::string description, std::function<int()> write)
{
    // With A and B kept and C new: if A gets written but B is still locked out, C is not tried,
    // counts as busy and is queued after B.
    WriteKeptSaves();
    // Behind a kept save, a new one waits its turn so the saves land in order.
    const int result = m_KeptWrites.empty() ? write() : SQLITE_BUSY;
    if (result == SQLITE_DONE)
        return true;
    // Waiting can cure only a lock. Other failures, such as a full disk, go to the caller at once
    // and are not kept.
    if (!IsLockedOut(result))
        return false;
    LogWarning(FormatString("GameKit: the database %s is locked; %s is kept and saved later",
                            DatabaseFileName(m_Database), description.c_str())
                   .c_str());
    m_KeptWrites.push_back(KeptWrite{std::move(description), std::move(write)});
    return true;
}

void GameKitStore::WriteKeptSaves()
{
    size_t written = 0;
    for (; written < m_KeptWrites.size(); ++written)
    {
        const int result = m_KeptWrites[written].write();
        // Trying the later ones would break the order and could cost another busy timeout each.
        if (IsLockedOut(result))
            break;
        // A lost save still counts as finished, so it is removed and does not block those behind
        // it.
        if (result != SQLITE_DONE)
            LogError(FormatString("GameKit: %s could not be saved later and is lost",
                                  m_KeptWrites[written].description.c_str())
                         .c_str());
    }
    // With A, B and C kept and B locked out, written is 1: A goes, and B and C stay in order.
    m_KeptWrites.erase(m_KeptWrites.begin(), m_KeptWrites.begin() + static_cast<std::ptrdiff_t>(written));
}

std::vector<GKStoredScore> GameKitStore::Scores(const std::string& category, int64_t since)
{
    WriteKeptSaves();
    // The lower bound is inclusive, and the rows come in rowid order, not ranked by value.
    Statement statement(m_Database, "SELECT category, player_id, value, date FROM scores "
                                    "WHERE category = ?1 AND date >= ?2 ORDER BY rowid");
    statement.Bind(1, category).Bind(2, since);
    std::vector<GKStoredScore> scores;
    // The braces fill GKStoredScore by position. value and date have the same type, so swapping
    // them would still compile.
    while (statement.Step())
        scores.push_back(GKStoredScore{statement.Text(0), statement.Text(1), statement.Integer(2), statement.Integer(3)});
    return scores;
}

std::string GameKitStore::LeaderboardTitle(const std::string& category)
{
    Statement statement(m_Database, "SELECT title FROM leaderboards WHERE category = ?1");
    statement.Bind(1, category);
    return statement.Step() ? statement.Text(0) : std::string();
}

std::optional<std::string> GameKitStore::FailureOf(const char* operation)
{
    Statement statement(m_Database, "SELECT message FROM failures WHERE operation = ?1");
    statement.Bind(1, std::string(operation));
    // A row's presence means the operation fails. When the table cannot be read, the operation
    // counts as working.
    if (!statement.Step())
        return std::nullopt;
    return statement.Text(0);
}
