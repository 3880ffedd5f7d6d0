// The day's result on the built "Level1": stars, the low-day count and the
// cheer pop-up, best score and stars, unlocking, the bonus paid into the
// wallet, and the reports to the local Game Center, whose database each
// case reads back; and the achievement listener that reports, marks and
// keeps itself once across scenes.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Classes/Shell/GameCenter/GameCenterLayer.h"
#include "Managed/Engine/EngineObjects.h"
#include "Managed/Engine/PlayerPrefs.h"
#include "Managed/Game/Data/DataManager.h"
#include "Managed/Game/LevelPlay/GameManager.h"
#include "Managed/Game/Social/AchievementManager.h"
#include "Managed/Game/Social/SocialManager.h"
#include "Tests/Managed/Game/Level/Level1Fixture.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/StartupTestSupport.h"

namespace levelresult
{
using bookstore::AchievementManager;
using bookstore::DataManager;
using bookstore::GameManager;
using ostrac::Ref;
using ostrac::String;

using LevelResult = StartupTest;

// A day's totalHappy is measured against these three values inclusively: 99 earns no star, 100 and
// 199 earn one, 200 earns two and 300 earns three.
constexpr int32_t kStar1 = 100;
constexpr int32_t kStar2 = 200;
constexpr int32_t kStar3 = 300;

// Holds plain copies of a stored level's score and stars. The same type seeds the profile and is
// compared with it afterwards, so an assertion never holds on to an object of the managed list.
struct LevelEntry
{
    int32_t score;
    int32_t star;
};

Ref<String> ResultText(const std::string& text) { return String::Create(text.c_str()); }

// The suffix brings its own dot, as in ".score" or ".firstday".
std::string FullId(const char* suffix) { return std::string(level1::kBundleIdentifier) + suffix; }

// The scene's manager with the thresholds above, the level selected, the
// level list replaced and the low-day counter cleared.
GameManager& DayOf(int32_t level, const std::vector<LevelEntry>& levels)
{
    GameManager& manager = *level1::Find("GameManager")->GetComponent<GameManager>();
    // Levels are numbered from 1 here, while the list is indexed from 0: level 2 is read back as
    // Levels()[1].
    MoxelEngine::PlayerPrefs::SetInt(ResultText("SelectedLevel"), level);
    manager.starLevel1 = kStar1;
    manager.starLevel2 = kStar2;
    manager.starLevel3 = kStar3;
    // Several cases call DayOf once per table row on the same manager, so the flags are cleared
    // here to keep one row's bonus or pop-up out of the next.
    manager.isPerfectly = false;
    manager.getSpecialBonus = false;
    manager.showCheerPopUp = false;
    auto& list = *DataManager::levelProfile->levelList;
    list.Clear();
    // The name is the position plus one, which keeps level n at index n - 1 as the unlocking cases
    // expect.
    for (size_t i = 0; i < levels.size(); ++i)
        list.Add(ostrac::New<bookstore::Level>(static_cast<int32_t>(i + 1), levels[i].score, levels[i].star,
                                               ResultText("true"))
                     .Get());
    // Only the heart total is zeroed, not the money. A case that needs another starting total,
    // such as 999 or 20000, must set it after calling DayOf.
    DataManager::shopProfile->myHappy = 0;
    (*DataManager::player->profile)[0]->CountingLowScore = 0;
    (*DataManager::player->profile)[0]->ShowCheerPopUp = 0;
    return manager;
}

// Ends a day without playing it, by writing the totals and calling SaveLevelProfile directly.
// Stars, levels and wallet can be read on return, while the Game Center's answers need
// SettleGameCenter first. No flag is reset here, so consecutive calls build on each other.
void EndDay(GameManager& manager, int32_t happy, int32_t money, int32_t score)
{
    manager.totalHappy = happy;
    manager.totalMoney = money;
    manager.totalScore = score;
    manager.SaveLevelProfile();
}

// Reads the static profile anew on each call, so a level appended by the last EndDay is included.
std::vector<LevelEntry> Levels()
{
    std::vector<LevelEntry> levels;
    auto& list = *DataManager::levelProfile->levelList;
    for (int32_t i = 0; i < list.Count(); ++i)
        levels.push_back({list[i]->Score, list[i]->Star});
    return levels;
}

// One column of every row the query gives, as text, from the Game Center's database.
std::vector<std::string> Column(const char* sql)
{
    std::vector<std::string> values;
    sqlite3* database = nullptr;
    // EXPECT is used rather than ASSERT because a fatal assertion returns without a value, which a
    // function returning a vector cannot do.
    EXPECT_EQ(SQLITE_OK, sqlite3_open(level1::GameCenterDatabase().c_str(), &database));
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(SQLITE_OK, sqlite3_prepare_v2(database, sql, -1, &statement, nullptr)) << sqlite3_errmsg(database);
    // A failed prepare leaves the statement null; the loop is then skipped and the result is
    // empty, with the failure already recorded above.
    while (statement != nullptr && sqlite3_step(statement) == SQLITE_ROW)
        values.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    // The statement goes first, because sqlite3_close refuses to close a connection that still has
    // unfinalized statements.
    sqlite3_finalize(statement);
    sqlite3_close(database);
    return values;
}

// ASSERT works here since the function returns void, but it leaves only this function: the calling
// case goes on after a failed open.
void ExecuteOnGameCenter(const char* sql)
{
    sqlite3* database = nullptr;
    ASSERT_EQ(SQLITE_OK, sqlite3_open(level1::GameCenterDatabase().c_str(), &database));
    EXPECT_EQ(SQLITE_OK, sqlite3_exec(database, sql, nullptr, nullptr, nullptr)) << sqlite3_errmsg(database);
    sqlite3_close(database);
}

// The rows come back alphabetically and say nothing about the order of reporting; the case on
// heart marks reads pendingReports for that.
std::vector<std::string> Reported() { return Column("SELECT identifier FROM achievements ORDER BY identifier"); }

// Lives in the namespace of LevelEntry so that argument-dependent lookup finds it from inside
// std::vector's comparison and EXPECT_EQ.
bool operator==(const LevelEntry& a, const LevelEntry& b) { return a.score == b.score && a.star == b.star; }

TEST_F(LevelResult, StarsAndTheLowDayCountFollowTheThresholds)
{
    level1::InLevel1([] {
        const struct
        {
            int32_t happy;
            int32_t stars;
            // A day below two stars counts as low. DayOf starts the count at 0, so 199 hearts
            // leave it at 1 and 200 hearts leave it at 0.
            int32_t lowDays;
        } cases[] = {{kStar1 - 1, 0, 1}, {kStar1, 1, 1}, {kStar2 - 1, 1, 1}, {kStar2, 2, 0}, {kStar3, 3, 0}};
        for (const auto& c : cases)
        {
            GameManager& manager = DayOf(2, {{0, 0}, {0, 0}});
            // Created anew for each row and after DayOf, so the count of one below covers this
            // day's end alone.
            LogCapture log;
            EndDay(manager, c.happy, 0, 1);
            EXPECT_EQ(1u, log.Count("Levelstart = " + std::to_string(c.stars))) << c.happy;
            EXPECT_EQ(c.stars, Levels()[1].star) << c.happy;
            EXPECT_EQ(c.lowDays, (*DataManager::player->profile)[0]->CountingLowScore) << c.happy;
        }
    });
}

TEST_F(LevelResult, TheThirdLowDayInARowSetsTheCheerPopUpAndRestartsTheCount)
{
    level1::InLevel1([] {
        GameManager& manager = DayOf(2, {{0, 0}, {500, 0}});
        const bookstore::Profile& profile = *(*DataManager::player->profile)[0];
        for (const int32_t day : {1, 2, 3, 4})
        {
            // Cleared by hand so that day 4 shows what its own ending set, not what day 3 left
            // behind.
            manager.showCheerPopUp = false;
            // Scores above the best: only the low-day count can set the pop-up.
            EndDay(manager, kStar1, 0, 1000 * day);
            EXPECT_EQ(day == 3, manager.showCheerPopUp) << day;
            // The count reads 1, 2, 0, 1 over the four days: the third low day shows the pop-up
            // and restarts it, and the fourth begins a new run.
            EXPECT_EQ(day % 3, profile.CountingLowScore) << day;
        }
        // The profile's own counter moved once in four days, with the single pop-up.
        EXPECT_EQ(1, profile.ShowCheerPopUp);
    });
}

TEST_F(LevelResult, ALowerReplayKeepsTheBestAndCheersWhenAtMostTheSecondThreshold)
{
    level1::InLevel1([] {
        const struct
        {
            // The second threshold is applied to the score here, although it otherwise measures
            // hearts: 200 cheers and 201 does not. The day itself has 300 hearts, so the low-day
            // count plays no part.
            int32_t score;
            bool cheer;
        } cases[] = {{kStar2, true}, {kStar2 + 1, false}};
        for (const auto& c : cases)
        {
            GameManager& manager = DayOf(1, {{5000, 3}});
            EndDay(manager, kStar3, 0, c.score);
            EXPECT_EQ((LevelEntry{5000, 3}), Levels()[0]) << c.score;
            EXPECT_EQ(c.cheer, manager.showCheerPopUp) << "three stars, score " << c.score;
        }
        // The opposite direction: 4000 beats 100, and 200 hearts give two stars, so both stored
        // values are replaced.
        GameManager& manager = DayOf(1, {{100, 1}});
        EndDay(manager, kStar2, 0, 4000);
        EXPECT_EQ((LevelEntry{4000, 2}), Levels()[0]) << "a better day keeps its score and stars";
    });
}

TEST_F(LevelResult, TheLastUnlockedLevelOfAChapterUnlocksTheNextWithAStar)
{
    level1::InLevel1([] {
        const struct
        {
            int32_t level;
            int32_t unlocked;
            int32_t happy;
            size_t levelsAfter;
        } cases[] = {
            {3, 3, kStar1, 4},  // the last unlocked level, one star
            {3, 3, kStar1 - 1, 3},  // no star
            {2, 3, kStar3, 3},  // not the last unlocked level
            {5, 5, kStar3, 5},  // the chapter's last level waits for the week's stars
        };
        for (const auto& c : cases)
        {
            // The list is filled with c.unlocked blank levels, which makes the level of that
            // number the last unlocked one.
            GameManager& manager = DayOf(c.level, std::vector<LevelEntry>(c.unlocked, {0, 0}));
            EndDay(manager, c.happy, 0, 1);
            EXPECT_EQ(c.levelsAfter, Levels().size()) << "level " << c.level << " of " << c.unlocked;
            if (c.levelsAfter > static_cast<size_t>(c.unlocked))
            {
                // The new level sits right behind the old ones: with three unlocked it is at index
                // 3 and is named 4.
                EXPECT_EQ(c.unlocked + 1, (*DataManager::levelProfile->levelList)[c.unlocked]->Name);
            }
        }
    });
}

TEST_F(LevelResult, FiveLevelsOpenTheNextChapterOnceTheStarsReachItsUnlock)
{
    level1::InLevel1([] {
        const int32_t weekUnlock = (*DataManager::levelNameConfig->weeks)[1]->Unlock;
        // The stars seeded below are the unlock less 3, and this keeps them above zero.
        ASSERT_GT(weekUnlock, 3);
        // One star short of the week's unlock before the day's three.
        const int32_t starsBefore = weekUnlock - 3;
        std::vector<LevelEntry> levels(5, {0, 0});
        // The earlier stars all sit on level 5, which is not played here, so the stars of level 1
        // add to them in full.
        levels[4].star = starsBefore;
        GameManager& manager = DayOf(1, levels);
        // The total is now unlock - 3 + 2 = unlock - 1. The scores 1, 2 and 3 rise so that each
        // day is a new best.
        EndDay(manager, kStar2, 0, 1);
        EXPECT_EQ(5u, Levels().size()) << "two stars leave the total one short";
        // Three stars replace the two stored for level 1 rather than adding to them, so the total
        // is unlock - 3 + 3, exactly the unlock.
        EndDay(manager, kStar3, 0, 2);
        ASSERT_EQ(6u, Levels().size());
        EXPECT_EQ(6, (*DataManager::levelProfile->levelList)[5]->Name);
        EndDay(manager, kStar3, 0, 3);
        EXPECT_EQ(6u, Levels().size()) << "appended once";
    });
}

TEST_F(LevelResult, TheBonusIsFivePercentAStarAndFiveMoreForTheMoneyTarget)
{
    level1::InLevel1([] {
        const struct
        {
            int32_t happy;
            bool target;
            // Worked on takings of 1000: three stars and the target give 15% + 5% = 200, the
            // target alone 50, two stars alone 100.
            int32_t paid;
        } cases[] = {{kStar3, true, 200}, {kStar1 - 1, true, 50}, {kStar2, false, 100}, {kStar1 - 1, false, 0}};
        for (const auto& c : cases)
        {
            GameManager& manager = DayOf(2, {{0, 0}, {0, 0}});
            manager.getSpecialBonus = c.target;
            // A wallet that is not empty shows that the bonus is added to it. The sum checked
            // below is 7 plus the bonus, without the day's 1000.
            DataManager::shopProfile->myMoney = 7;
            DataManager::shopProfile->myHappy = 0;
            EndDay(manager, c.happy, 1000, 1);
            EXPECT_EQ(c.paid, manager.addMoney) << c.happy << (c.target ? " with the target" : "");
            EXPECT_EQ(7 + c.paid, DataManager::shopProfile->myMoney);
            EXPECT_EQ(c.happy, DataManager::shopProfile->myHappy);
            EXPECT_FALSE(manager.getSpecialBonus) << "the target's bonus is paid once";
        }
    });
}

TEST_F(LevelResult, ALevelMissingFromTheProfileIsLoggedAndStillPaysAndSaves)
{
    level1::InLevel1([] {
        // Settling before the log capture keeps the answers to earlier Game Center calls out of
        // the counts below.
        level1::SettleGameCenter();
        // Level 4 is selected while the profile holds only levels 1 and 2, so the day's score and
        // stars have no entry to go to.
        GameManager& manager = DayOf(4, {{10, 1}, {20, 2}});
        manager.getSpecialBonus = true;
        DataManager::shopProfile->myMoney = 0;
        LogCapture log;
        EndDay(manager, kStar3, 1000, 99999);
        EXPECT_EQ(1u, log.Count("Level 4 is not in the level profile")) << log.Text();
        EXPECT_EQ((std::vector<LevelEntry>{{10, 1}, {20, 2}}), Levels());
        // Still 15% for three stars and 5% for the target, out of 1000.
        EXPECT_EQ(200, DataManager::shopProfile->myMoney);
        level1::SettleGameCenter();
        EXPECT_EQ(1u, log.Count("Reported score successfully")) << log.Text();
    });
}

// The sum of best scores reaches the leaderboard in 64 bits.
TEST_F(LevelResult, TheTotalOfBestScoresGoesToTheLeaderboard)
{
    level1::InLevel1([] {
        level1::SettleGameCenter();
        // Level 1 already holds INT_MAX and the day adds the same for level 2. The sum is
        // 4294967294, which 32 bits would turn into -2.
        GameManager& manager = DayOf(2, {{INT_MAX, 3}, {0, 0}});
        LogCapture log;
        EndDay(manager, kStar3, 0, INT_MAX);
        level1::SettleGameCenter();
        EXPECT_EQ(1u, log.Count("Reported score successfully")) << log.Text();
        const std::string query = "SELECT value FROM scores WHERE category = '" + FullId(".score") + "'";
        EXPECT_EQ(std::vector<std::string>{std::to_string(2LL * INT_MAX)}, Column(query.c_str()));
    });
}

TEST_F(LevelResult, WithoutNetworkNothingIsReported)
{
    level1::InLevel1([] {
        level1::SettleGameCenter();
        level1::SetNetworkReachable(false);
        GameManager& manager = DayOf(1, {{0, 0}});
        // Set after DayOf, which zeroes it. The total lies beyond the heart marks, and a starred
        // day on level 1 earns the first-day achievement, so there would be something to report.
        DataManager::shopProfile->myHappy = 20000;
        LogCapture log;
        EndDay(manager, kStar3, 0, 100);
        level1::SettleGameCenter();
        // The bare word matches both the score's and the progress's success message.
        EXPECT_EQ(0u, log.Count("Reported")) << log.Text();
        EXPECT_TRUE(Column("SELECT value FROM scores").empty());
        EXPECT_TRUE(Reported().empty());
        // The record stays locked too, so being offline does not use the achievement up.
        EXPECT_FALSE(AchievementManager::isAchievementUnlock(ResultText(FullId(".firstday"))));
    });
}

TEST_F(LevelResult, CrossingEveryHeartMarkInOneDayReportsThemInOrder)
{
    level1::InLevel1([] {
        level1::SettleGameCenter();
        GameManager& manager = DayOf(2, {{0, 0}, {0, 0}});
        // 999 + 9001 = 10000, which carries the total over all three heart marks in a single save.
        DataManager::shopProfile->myHappy = 999;
        EndDay(manager, 9001, 0, 1);
        // The queue must be read before settling, while the reports still wait in the order they
        // were asked for.
        std::vector<std::string> asked;
        for (int32_t i = 0; i < AchievementManager::instance->pendingReports->Count(); ++i)
            asked.push_back(ostrac::Utf8((*AchievementManager::instance->pendingReports)[i]));
        EXPECT_EQ((std::vector<std::string>{FullId(".beginner"), FullId(".master"), FullId(".legend")}), asked);
        LogCapture log;
        level1::SettleGameCenter();
        EXPECT_EQ(3u, log.Count("Reported progress successfully")) << log.Text();
        EXPECT_EQ((std::vector<std::string>{FullId(".beginner"), FullId(".legend"), FullId(".master")}), Reported());
        for (const char* suffix : {".beginner", ".master", ".legend"})
            EXPECT_TRUE(AchievementManager::isAchievementUnlock(ResultText(FullId(suffix)))) << suffix;
        // Level 2 was played, and the first-day achievement belongs to level 1.
        EXPECT_FALSE(AchievementManager::isAchievementUnlock(ResultText(FullId(".firstday"))));
    });
}

// The service is down on the first day and refuses the report; the next
// day (a new run, whose Game Center layer reads its achievements afresh)
// reports it again.
TEST_F(LevelResult, AnEarnedAchievementIsReportedOnceAndARefusedOneAgainNextDay)
{
    level1::InLevel1([] {
        level1::SettleGameCenter();
        // The row makes the local service refuse reportAchievement and keeps doing so until it is
        // deleted below.
        ExecuteOnGameCenter("INSERT INTO failures(operation, message) VALUES ('reportAchievement', 'service down')");
        GameManager& manager = DayOf(1, {{0, 0}});
        LogCapture log;
        EndDay(manager, kStar1, 0, 1);
        level1::SettleGameCenter();
        EXPECT_EQ(1u, log.Count("Failed to report progress")) << log.Text();
        // The record is marked only on acceptance; staying locked is what lets the next qualifying
        // day report it again.
        EXPECT_FALSE(AchievementManager::isAchievementUnlock(ResultText(FullId(".firstday"))));
        EXPECT_TRUE(Reported().empty());

        ExecuteOnGameCenter("DELETE FROM failures");
        ResetGameCenterLayer();
        log.Clear();
        EndDay(manager, kStar1, 0, 2);
        level1::SettleGameCenter();
        EXPECT_EQ(1u, log.Count("Reported progress successfully")) << log.Text();
        EXPECT_TRUE(AchievementManager::isAchievementUnlock(ResultText(FullId(".firstday"))));
        EXPECT_EQ(std::vector<std::string>{FullId(".firstday")}, Reported());
        EXPECT_EQ(0u, log.Count("wall post")) << "not connected to the social network: no post";

        log.Clear();
        EndDay(manager, kStar1, 0, 3);
        level1::SettleGameCenter();
        // "progress" occurs in both the success and the failure message, so zero means that no
        // report was even tried.
        EXPECT_EQ(0u, log.Count("progress")) << "a second qualifying day reports nothing";
    });
}

TEST_F(LevelResult, AConnectedPlayersAchievementIsPostedOnlyOnceAccepted)
{
    level1::InLevel1([] {
        level1::SettleGameCenter();
        MoxelEngine::PlayerPrefs::SetInt(ResultText("FacebookConnected"), 1);
        GameManager& manager = DayOf(1, {{0, 0}});
        EndDay(manager, kStar1, 0, 1);
        // The post waits for the accepted report, so the message is still null directly after the
        // day's end.
        EXPECT_FALSE(bookstore::SocialManager::message) << "nothing before the platform's answer";
        level1::SettleGameCenter();
        EXPECT_EQ("I have started my first day in Pellmora. Come and see could you achieve this as well!",
                  ostrac::Utf8(bookstore::SocialManager::message));
    });
}

TEST_F(LevelResult, OnlyAnExactTrueRecordCountsAsUnlocked)
{
    level1::InLevel1([] {
        auto& records = *DataManager::achievement->achievements;
        records.Clear();
        // "True" differs from "true" only in case and must not count. The id "b" occurs twice,
        // with contradicting values, to show which record decides.
        const std::pair<const char*, const char*> rows[] = {{"a", "True"}, {"b", "true"}, {"b", "false"}};
        for (const auto& [id, unlock] : rows)
        {
            const Ref<bookstore::Achievement> record = ostrac::New<bookstore::Achievement>();
            record->id = ResultText(id);
            record->unlock = ResultText(unlock);
            records.Add(record.Get());
        }
        EXPECT_FALSE(AchievementManager::isAchievementUnlock(ResultText("a")));
        EXPECT_TRUE(AchievementManager::isAchievementUnlock(ResultText("b"))) << "the first record of an id counts";
        EXPECT_FALSE(AchievementManager::isAchievementUnlock(ResultText("unknown")));
        AchievementManager::SetUnlockAchievement(ResultText("unknown"));
        EXPECT_EQ(3, records.Count()) << "an unknown id changes nothing";
        AchievementManager::SetUnlockAchievement(ResultText("a"));
        EXPECT_TRUE(AchievementManager::isAchievementUnlock(ResultText("a")));
        // Reloading replaces what is in memory with what was stored, so the unlock survives only
        // if SetUnlockAchievement saved it.
        DataManager::LoadProfile();
        EXPECT_TRUE(AchievementManager::isAchievementUnlock(ResultText("a"))) << "saved with all profiles";
    });
}

TEST_F(LevelResult, ASecondAchievementListenerDestroysItself)
{
    level1::InLevel1([] {
        const Ref<AchievementManager> first = AchievementManager::instance;
        ASSERT_TRUE(first);
        const Ref<MoxelEngine::GameObject> later = MoxelEngine::GameObject::Create(ResultText("AchievementListener"));
        const Ref<AchievementManager> second = later->AddComponent<AchievementManager>();
        // The duplicate is disabled as soon as it is added, but its object is destroyed only as
        // the frame ends, hence the frame before the next check.
        EXPECT_FALSE(second->enabled());
        level1::Frames(1);
        EXPECT_FALSE(MoxelEngine::Object::Exists(later.Get()));
        EXPECT_EQ(first.Get(), AchievementManager::instance.Get());
        // The game manager's own reference must also still lead to the first listener.
        EXPECT_EQ(first.Get(), level1::Find("GameManager")->GetComponent<GameManager>()->acheivement.Get());
    });
}
}  // namespace levelresult
