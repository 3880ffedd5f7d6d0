// The store against another connection holding the database's write lock,
// as a second process saving at the same moment does: a save waits for the
// lock, and one locked out past the wait is kept and written later.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "Platform/GameKit/GameKitStore.h"
#include "Tests/Classes/Shell/GameCenter/GameKitTestDatabase.h"
#include "Tests/Support/BoundedWait.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Holds the database's write lock on one connection while the store saves through another. SetUp
// opens the store first and then begins the transaction, so every test starts locked and ends the
// lock itself with COMMIT. Counts are read through the test's own connection, which shows what was
// really written and not what the store still keeps.
class GameKitStoreLock : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Store.reset(GameKitStore::Open(m_Database.Path()));
        ASSERT_NE(nullptr, m_Store);
        m_Database.Execute("BEGIN IMMEDIATE");
    }

    int64_t StoredScores() { return m_Database.QueryInteger("SELECT COUNT(*) FROM scores WHERE value = 40"); }

    static GKStoredScore Score() { return GKStoredScore{"sales", "G:local", 40, 100}; }

    GameKitTestDatabase m_Database;
    std::unique_ptr<GameKitStore> m_Store;
};
}  // namespace

TEST_F(GameKitStoreLock, ASaveWaitsForTheLockToGo)
{
    LogCapture log;
    std::thread other([this] {
        std::this_thread::sleep_for(kStaysBlocked);
        m_Database.Execute("COMMIT");
    });
    EXPECT_TRUE(m_Store->AddScore(Score()));
    // Joined before counting, because both threads use the same test connection.
    other.join();
    EXPECT_EQ(1, StoredScores());
    EXPECT_FALSE(log.Contains("locked"));
}

TEST_F(GameKitStoreLock, ASaveLockedOutIsKeptAndWrittenOnTheNextCall)
{
    LogCapture log;
    // True here means accepted, not written: the score waits in memory.
    EXPECT_TRUE(m_Store->AddScore(Score()));
    EXPECT_TRUE(log.Contains("is locked; the score 40 in sales is kept and saved later"));
    m_Database.Execute("COMMIT");
    // Releasing the lock writes nothing by itself; the store's next call does.
    EXPECT_EQ(0, StoredScores());

    // Even a read first writes what was kept, so the score is in its own result.
    const std::vector<GKStoredScore> scores = m_Store->Scores("sales", 0);
    ASSERT_EQ(1u, scores.size());
    EXPECT_EQ(40, scores[0].value);
    EXPECT_EQ(1, StoredScores());
}

TEST_F(GameKitStoreLock, SavesKeptBehindTheLockLandInTheirOrder)
{
    GKAchievement achievement;
    achievement.identifier = "first_sale";
    achievement.percentComplete = 50.0;
    EXPECT_TRUE(m_Store->SaveAchievement(achievement));
    m_Database.Execute("COMMIT");
    // If the kept 50 were written after this 100, the row would end at 50.
    achievement.percentComplete = 100.0;
    EXPECT_TRUE(m_Store->SaveAchievement(achievement));
    EXPECT_DOUBLE_EQ(100.0, m_Database.QueryReal("SELECT percent_complete FROM achievements"));
}

TEST_F(GameKitStoreLock, ASaveStillKeptAtCloseIsLoggedAsLost)
{
    LogCapture log;
    EXPECT_TRUE(m_Store->AddScore(Score()));
    // Closed while the lock is still held, so the kept score cannot be written.
    m_Store.reset();
    EXPECT_TRUE(log.Contains("GameKit: the score 40 in sales is lost"));
    m_Database.Execute("COMMIT");
    EXPECT_EQ(0, StoredScores());
}
