// The local Game Center service on its own: configuration, the local
// player's sign-in, failures configured in the database, leaderboards
// ranked by each player's best score within time and player scopes and a
// range, and the worker's order of completions.
#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Platform/GameKit/GameKit.h"
#include "Platform/Database/SerialWorker.h"
#include "Tests/Classes/Shell/GameCenter/GameKitTestDatabase.h"
#include "Tests/Support/BoundedWait.h"
#include "Tests/Support/LogCapture.h"

namespace
{

// Runs the GameKit service against a test database and checks what its completions report and what
// reaches the tables. Requests go to a worker thread and answer through callbacks, so a test posts
// them, calls Wait, and then reads the variables the callbacks filled. The fixture configures the
// one service that GameKit::Get returns and resets it after each test. SignIn comes first wherever
// a request needs the local player.
class GameKitService : public ::testing::Test
{
protected:
    // The player is added before the service opens the database, so signing in finds this one.
    void SetUp() override
    {
        m_Database.AddLocalPlayer("G:local", "Reader");
        ASSERT_TRUE(GameKit::Configure(m_Database.Path()));
        m_Kit = GameKit::Get();
    }
    // Runs before the fixture's members are destroyed, so the service is gone before its database.
    void TearDown() override { GameKit::Reset(); }

    void Wait() { ASSERT_TRUE(m_Kit->WaitUntilIdle(kBoundedWait)); }

    // The callback writes to a local variable on the worker thread; Wait lets it finish before the
    // variable is read.
    void SignIn()
    {
        std::string outcome = "none";
        m_Kit->Authenticate([&](const GKError* error) { outcome = error == nullptr ? "ok" : error->localizedDescription; });
        Wait();
        ASSERT_EQ("ok", outcome);
    }

    // Returns one line per score as rank, player and value, such as "1 G:bob 90", with an error's
    // text ahead of them. The callback refers to this function's locals, so Wait has to come
    // before the return.
    std::vector<std::string> Load(std::shared_ptr<GKLeaderboard> board)
    {
        std::vector<std::string> seen;
        m_Kit->LoadScores(board, [&](const GKError* error) {
            if (error != nullptr)
                seen.push_back("error " + error->localizedDescription);
            for (const GKScore& score : board->scores)
                seen.push_back(std::to_string(score.rank) + " " + score.playerID + " " + std::to_string(score.value));
        });
        Wait();
        return seen;
    }

    // Ranks count from 1, so the defaults ask for the ten best.
    static std::shared_ptr<GKLeaderboard> Board(const char* category, int32_t from = 1, int32_t length = 10)
    {
        auto board = std::make_shared<GKLeaderboard>();
        board->category = category;
        board->rangeLocation = from;
        board->rangeLength = length;
        return board;
    }

    GameKitTestDatabase m_Database;
    GameKit* m_Kit = nullptr;
};
}  // namespace

// Uses no fixture, so it starts without a configured service and calls Reset itself at the end.
TEST(GameKitConfiguration, WithoutADatabaseTheServiceIsMissing)
{
    EXPECT_FALSE(GameKit::Configure(std::string()));
    EXPECT_EQ(nullptr, GameKit::Get());
    LogCapture log;
    EXPECT_FALSE(GameKit::Configure("/nonexistent-folder/for/the/service.sqlite"));
    EXPECT_EQ(nullptr, GameKit::Get());
    EXPECT_TRUE(log.Contains("GameKit: cannot open the database"));
    GameKit::Reset();
}

TEST_F(GameKitService, RequestsNeedingTheLocalPlayerFailUntilItSignsIn)
{
    std::vector<std::string> outcomes;
    // Both requests share this callback, so the outcomes line up in the order the requests were
    // posted.
    auto note = [&](const GKError* error) { outcomes.push_back(error != nullptr ? error->localizedDescription : "ok"); };
    m_Kit->ReportScore("sales", 5, note);
    m_Kit->ResetAchievements(note);
    Wait();
    EXPECT_EQ((std::vector<std::string>{kGameKitNotAuthenticatedMessage, kGameKitNotAuthenticatedMessage}), outcomes);
    EXPECT_FALSE(m_Kit->IsAuthenticated());
    SignIn();
    EXPECT_EQ("Reader", m_Kit->LocalPlayer().alias);
    outcomes.clear();
    m_Kit->ReportScore("sales", 5, note);
    Wait();
    EXPECT_EQ(std::vector<std::string>{"ok"}, outcomes);
    // The same score was reported twice, and only the report made after sign-in may leave a row.
    EXPECT_EQ(1, m_Database.QueryInteger("SELECT COUNT(*) FROM scores WHERE player_id = 'G:local'"));
}

TEST_F(GameKitService, AnOperationConfiguredToFailReportsItsMessage)
{
    // The service is already open here, so it has to notice the failure when the request runs.
    m_Database.Fail("authenticate", "Cancelled by the player.");
    std::string outcome;
    m_Kit->Authenticate([&](const GKError* error) { outcome = error != nullptr ? error->localizedDescription : "ok"; });
    Wait();
    EXPECT_EQ("Cancelled by the player.", outcome);
    EXPECT_FALSE(m_Kit->IsAuthenticated());
}

TEST_F(GameKitService, LeaderboardsRankEachPlayersBestScoreWithinScopesAndRange)
{
    // The ages separate the scopes. Ann's 70 counts for the week but not for today, where her 40
    // stands in, and Bob's 90 counts only for all time. Ann is a friend and Bob is not.
    const int64_t now = static_cast<int64_t>(std::time(nullptr));
    m_Database.AddPlayer("G:ann", "Ann", true);
    m_Database.AddPlayer("G:bob", "Bob", false);
    m_Database.AddScore("sales", "G:ann", 40, now - 60);
    m_Database.AddScore("sales", "G:ann", 70, now - 3 * kLongAgo);
    m_Database.AddScore("sales", "G:bob", 90, now - 30 * kLongAgo);
    m_Database.AddScore("sales", "G:local", 55, now - 120);
    SignIn();

    const struct
    {
        int32_t timeScope;
        int32_t playerScope;
        int32_t from;
        int32_t length;
        std::vector<std::string> expected;
        // Players ranked within the scopes, whatever the range. From 2 with length 1 returns one
        // score but still gives 3, and so does a range starting at 4, past the last rank. Ann's
        // two scores count once.
        uint32_t maxRange;
    } kCases[] = {
        {kGKTimeScopeAllTime, kGKPlayerScopeGlobal, 1, 10, {"1 G:bob 90", "2 G:ann 70", "3 G:local 55"}, 3},
        {kGKTimeScopeAllTime, kGKPlayerScopeGlobal, 2, 1, {"2 G:ann 70"}, 3},
        {kGKTimeScopeWeek, kGKPlayerScopeGlobal, 1, 10, {"1 G:ann 70", "2 G:local 55"}, 2},
        {kGKTimeScopeToday, kGKPlayerScopeGlobal, 1, 10, {"1 G:local 55", "2 G:ann 40"}, 2},
        {kGKTimeScopeAllTime, kGKPlayerScopeFriendsOnly, 1, 10, {"1 G:ann 70", "2 G:local 55"}, 2},
        {kGKTimeScopeAllTime, kGKPlayerScopeGlobal, 4, 10, {}, 3},
    };
    for (const auto& c : kCases)
    {
        auto board = Board("sales", c.from, c.length);
        board->timeScope = c.timeScope;
        board->playerScope = c.playerScope;
        EXPECT_EQ(c.expected, Load(board)) << c.timeScope << " " << c.playerScope << " " << c.from;
        EXPECT_EQ(c.maxRange, board->maxRange);
        // The local player's score is filled in even when the range leaves it out, as in the case
        // that returns only "2 G:ann 70".
        ASSERT_TRUE(board->localPlayerScore.has_value());
        EXPECT_EQ(55, board->localPlayerScore->value);
        EXPECT_FALSE(board->loading);
    }
}

TEST_F(GameKitService, AScoreLoadReadsAsLoadingUntilItsCompletionRuns)
{
    SignIn();
    auto board = Board("sales");
    bool loadingInCompletion = true;
    // The worker is held, so the load cannot finish before it is looked at.
    std::mutex gate;
    // Locked before the blocking work is posted, so the worker stops at the gate with the load
    // queued behind it.
    std::unique_lock<std::mutex> held(gate);
    m_Kit->RunOnQueue([&gate] { std::lock_guard<std::mutex> pass(gate); });
    m_Kit->LoadScores(board, [&](const GKError*) { loadingInCompletion = board->loading; });
    EXPECT_TRUE(board->loading);
    // Must come before Wait, since the worker cannot go idle while the gate is held.
    held.unlock();
    Wait();
    EXPECT_FALSE(loadingInCompletion);
    EXPECT_FALSE(board->loading);
}

TEST_F(GameKitService, StoredTextIsDataNotStatements)
{
    SignIn();
    // The quote would end a text literal if the value were pasted into a statement. Exactly one
    // row holding the whole string shows it was stored as a plain value.
    const std::string hostile = "x'); DROP TABLE scores; --";
    m_Kit->ReportScore(hostile, 3, [](const GKError*) {});
    GKAchievement achievement;
    achievement.identifier = hostile;
    achievement.percentComplete = 10.0;
    m_Kit->ReportAchievement(achievement, [](const GKError*) {});
    Wait();
    EXPECT_EQ(1, m_Database.QueryInteger("SELECT COUNT(*) FROM scores WHERE category = ?1", {hostile}));
    EXPECT_EQ(1, m_Database.QueryInteger("SELECT COUNT(*) FROM achievements WHERE identifier = ?1", {hostile}));
}

TEST_F(GameKitService, CompletionsRunOnTheWorkerOneAtATimeInPostingOrder)
{
    std::vector<std::string> order;
    bool allOnWorker = true;
    // A worker of the test's own, so nothing from the service mixes into the order.
    auto owned = std::make_unique<SerialWorker>();
    SerialWorker& worker = *owned;
    for (int i = 0; i < 5; ++i)
        worker.Post([&, i] {
            allOnWorker = allOnWorker && worker.IsWorkerThread();
            order.push_back(std::to_string(i));
        });
    // Posted before "5" but due 30 ms later, so "5" overtakes it. WaitUntilIdle must also wait for
    // delayed work, or "late" would be absent.
    worker.PostAfter(std::chrono::milliseconds(30), [&] { order.push_back("late"); });
    worker.Post([&] { order.push_back("5"); });
    ASSERT_TRUE(worker.WaitUntilIdle(kBoundedWait));
    // The worker is destroyed before the results are compared, so no thread can still be writing
    // to them.
    owned.reset();
    EXPECT_EQ((std::vector<std::string>{"0", "1", "2", "3", "4", "5", "late"}), order);
    EXPECT_TRUE(allOnWorker);
    EXPECT_FALSE(m_Kit->IsWorkerThread());
}

// Ann's row goes in before the local player's, yet her score is 10 later and she comes last. Equal
// scores still get separate ranks: 1, 2 and 3.
TEST_F(GameKitService, EqualScoresRankByWhoGotThereFirst)
{
    m_Database.AddPlayer("G:ann", "Ann", false);
    m_Database.AddPlayer("G:bob", "Bob", false);
    m_Database.AddScore("sales", "G:bob", 50, kLongAgo);
    m_Database.AddScore("sales", "G:ann", 50, kLongAgo + 10);
    m_Database.AddScore("sales", "G:local", 50, kLongAgo);
    SignIn();
    EXPECT_EQ((std::vector<std::string>{"1 G:bob 50", "2 G:local 50", "3 G:ann 50"}), Load(Board("sales")));
}
