// The scripts' Game Center platform: the authentication rule on every
// request, the local user filled before its callback, friends in delivery
// order, achievements, user-filtered leaderboards, GetLoading and the list
// of loading leaderboards, and the result methods' guards.
#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "Classes/Shell/GameCenter/GameCenterScores.h"
#include "GameCenterTestSupport.h"
#include "Managed/Engine/Texture.h"
#include "Platform/GameKit/GameKit.h"
#include "Platform/Host/ShellQueues.h"
#include "Platform/ScriptRuntime/Class.h"
#include "Platform/ScriptRuntime/ClassOf.h"
#include "Platform/ScriptRuntime/Exception.h"
#include "Platform/ScriptRuntime/Field.h"
#include "Tests/Support/BoundedWait.h"

using namespace GameCenterTesting;
using MoxelEngine::SocialPlatforms::Social;
using MoxelEngine::SocialPlatforms::TimeScope;
using MoxelEngine::SocialPlatforms::UserScope;
using MoxelEngine::SocialPlatforms::GameCenter::GcAchievementDescriptionData;
using MoxelEngine::SocialPlatforms::GameCenter::GcUserProfileData;

namespace
{

// Whether the script code raised an exception of class E.
template <class E>
bool RaisesA(const std::function<void()>& scriptCode)
{
    // CatchScriptException works on the exception being handled, so it has to be called inside the
    // handler. It may give a null reference, which counts as no match.
    try
    {
        scriptCode();
    }
    catch (...)
    {
        ostrac::Ref<ostrac::Exception> raised = ostrac::CatchScriptException();
        return raised && raised->GetClass()->IsSubclassOf(ostrac::ClassOf<E>());
    }
    // Reached only when the script code returned normally.
    return false;
}

// Fixture with a configured service and a local player whose 4 x 4 photo can be told from the
// blank texture. Its helpers build boards, set a user filter and hold the worker, so that a load
// can be observed while it is still running.
class GameCenterPlatformTest : public GameCenterTest
{
protected:
    void SetUp() override
    {
        m_Database.AddLocalPlayer("G:local", "Reader", true, FlatPNG(4, 4, 9, 9, 9));
        Configure();
    }

    // Gives a new object on each call, even for the same id. The GetLoading test relies on this to
    // show that loads are tracked by board object.
    static ostrac::Ref<Impl::Leaderboard> Board(const char* id)
    {
        ostrac::Ref<Impl::Leaderboard> board = Impl::Leaderboard::Create();
        board->id = Str(id);
        return board;
    }

    static void SetUserFilter(Impl::Leaderboard& board, const std::vector<std::string>& ids)
    {
        // The filter is written straight into the script field, looked up by name. Renaming that
        // field breaks this helper. A failed ASSERT here leaves only the helper, not the test that
        // called it.
        const ostrac::Field* field = ostrac::ClassOf<Impl::Leaderboard>()->FindField("m_UserIDs");
        ASSERT_NE(nullptr, field);
        ostrac::Array<ostrac::Ref<ostrac::String>> filter = Strings(ids);
        ostrac::Object* value = filter.GetObject();
        // For a field that holds a reference, SetValue takes the address of the object pointer.
        // The local array reference keeps the object alive until the field has it.
        field->SetValue(&board, &value);
    }

    // Holds the service's worker until the returned release runs (or the bound passes).
    std::function<void()> HoldService()
    {
        // Shared by the queued job and the returned function, so the gate lasts as long as either
        // needs it, even if the release is never called.
        auto gate = std::make_shared<Gate>();
        // The job occupies the worker itself. Everything queued after it has to wait, which keeps
        // a load in progress for as long as a test needs.
        GameKit::Get()->RunOnQueue([gate] {
            std::unique_lock<std::mutex> lock(gate->mutex);
            // The predicate covers a release that comes before the worker gets here, as well as
            // spurious wake-ups. The time limit keeps a test that fails before releasing from
            // blocking the worker for good.
            gate->changed.wait_for(lock, kBoundedWait, [&] { return gate->open; });
        });
        return [gate] {
            {
                // Set under the mutex, so the change cannot fall between the worker's look at the
                // flag and its going to sleep, where the notification would be lost.
                std::lock_guard<std::mutex> lock(gate->mutex);
                gate->open = true;
            }
            // The lock is already gone here, so the woken worker can take it at once.
            gate->changed.notify_all();
        };
    }

private:
    struct Gate
    {
        std::mutex mutex;
        std::condition_variable changed;
        bool open = false;
    };
};
}  // namespace

TEST_F(GameCenterPlatformTest, RequestsBeforeAuthenticationAnswerAtOnceWithoutReachingTheService)
{
    // The row that the count below must find alone. If the score of 7 had been stored, there would
    // be two.
    m_Database.AddScore("sales", "G:local", 5, kLongAgo);
    ostrac::Ref<Impl::Leaderboard> board = Board("sales");
    Platform().ReportProgress(Str("shelves"), 50.0, RecordBool());
    Platform().ReportScore(7, Str("sales"), RecordBool());
    Platform().LoadScores(board.Get(), RecordBool());
    Platform().LoadAchievements(RecordAchievements());
    Platform().LoadAchievementDescriptions(RecordDescriptions());
    Platform().LoadScores(Str("sales"), RecordScores());
    Platform().LoadUsers(Strings({"G:ann"}), RecordUsers());
    EXPECT_FALSE(Platform().GetLoading(board.Get()));
    // Answers keep the order of the calls: three refusals as "false", then four empty arrays.
    // GetLoading has no callback and adds nothing.
    EXPECT_EQ((std::vector<std::string>{"false", "false", "false", "[0]", "[0]", "[0]", "[0]"}), Answers());
    EXPECT_TRUE(Logged("Must authenticate first"));

    // Lets the worker run anything that was sent after all, so the checks on the queue and the
    // tables are not made too early.
    WaitForService();
    EXPECT_EQ(0u, GetQueuedGameCenterCallbackCount());
    EXPECT_EQ(0, m_Database.QueryInteger("SELECT COUNT(*) FROM achievements"));
    EXPECT_EQ(1, m_Database.QueryInteger("SELECT COUNT(*) FROM scores"));
    // The refused board must not enter the list of loading boards, since no result would come to
    // take it out.
    EXPECT_EQ(0, GameCenterPlatform::LoadingBoardCount());
}

TEST_F(GameCenterPlatformTest, AuthenticationFillsTheLocalUserBeforeTheCallbackSeesTrue)
{
    static std::vector<std::string>* s_Seen = nullptr;
    std::vector<std::string> seen;
    s_Seen = &seen;
    // Every property is read inside the callback, because a script may use the local user as soon
    // as it hears "true". The 4x4 shows that the photo, which is loaded separately, was also there
    // and not the blank texture.
    Social::localUser()->Authenticate(BoolCallback::Create(+[](bool result) {
        ostrac::Ref<Impl::LocalUser> user = Social::localUser();
        const std::pair<int, int> size = SizeOf(user->image().Get());
        s_Seen->push_back(std::string(result ? "true" : "false") + " " + Text(user->userName().Get()) + " " +
                          Text(user->id().Get()) + " " + (user->underage() ? "underage" : "adult") + " " +
                          (user->authenticated() ? "in" : "out") + " " + std::to_string(size.first) + "x" +
                          std::to_string(size.second));
    }));
    Settle();
    s_Seen = nullptr;
    EXPECT_EQ(std::vector<std::string>{"true Reader G:local underage in 4x4"}, seen);
}

TEST_F(GameCenterPlatformTest, ThreeFriendsArriveInDeliveryOrder)
{
    // Their photos come back in another order than the friends.
    m_Database.AddPlayer("G:ann", "Ann", true, FlatPNG(1, 1, 1, 1, 1), 90);
    // The delays of 90, 0 and 40 ms bring the photos back as Bob, Cid, Ann. Each must still land
    // on its own friend, and the sizes 1, 2 and 3 follow the friends' order to prove it.
    m_Database.AddPlayer("G:bob", "Bob", true, FlatPNG(2, 2, 2, 2, 2), 0);
    m_Database.AddPlayer("G:cid", "Cid", true, FlatPNG(3, 3, 3, 3, 3), 40);
    // A player who is not a friend and must not appear, which keeps the expected length at 3.
    m_Database.AddPlayer("G:dan", "Dan", false);
    SignIn();
    Platform().LoadFriends(nullptr, RecordBool());
    Settle();
    EXPECT_EQ(std::vector<std::string>{"true"}, Answers());
    ostrac::Array<ostrac::Ref<Impl::UserProfile>> friends = Social::localUser()->friends();
    ASSERT_EQ(3, friends.Length());
    const char* const kNames[] = {"Ann", "Bob", "Cid"};
    for (int32_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(kNames[i], Text(friends[i]->userName().Get()));
        EXPECT_TRUE(friends[i]->isFriend());
        EXPECT_EQ((std::pair<int, int>{i + 1, i + 1}), SizeOf(friends[i]->image().Get()));
    }
}

TEST_F(GameCenterPlatformTest, NoAchievementsLogsTheMessageAndGivesAnEmptyArray)
{
    SignIn();
    Platform().LoadAchievements(RecordAchievements());
    Settle();
    EXPECT_EQ(std::vector<std::string>{"[0]"}, Answers());
    EXPECT_TRUE(Logged("No achivevements returned"));
}

TEST_F(GameCenterPlatformTest, LoadedAchievementsConvertInOrder)
{
    // The date is in seconds since 1970: 86400 is one day, shown as 01/02/1970, and 0 is
    // 01/01/1970. Only the 100 percent row counts as completed, while 30.5 keeps its fraction and
    // stays incomplete.
    m_Database.Execute("INSERT INTO achievements(identifier, percent_complete, hidden, last_reported_date) VALUES "
                       "('shelves', 100, 0, 86400), ('secret', 30.5, 1, 0)");
    SignIn();
    Platform().LoadAchievements(RecordAchievements());
    WaitForService();
    // The achievements list is handed over at once.
    ASSERT_EQ(std::vector<std::string>{"[2]"}, Answers());
    EXPECT_EQ("shelves - 100 - True - False - 01/02/1970 00:00:00", Text(LastAchievements()[0]->ToString().Get()));
    EXPECT_EQ("secret - 30.5 - False - True - 01/01/1970 00:00:00", Text(LastAchievements()[1]->ToString().Get()));
    EXPECT_TRUE(m_Log.Contains("Nr 0: shelves - 1 - 1970-01-02 00:00:00 +0000\n"));
}

// The filter leaves out Cid, although 90 is the top score, and the local player. Ranks are counted
// among the chosen players: Ann's 30 is first and Bob's 20 second, out of a range of 2. The filter
// names Bob first, so the order comes from the scores and not from the filter.
TEST_F(GameCenterPlatformTest, AUserFilteredScoreLoadFillsScoresAndTitleBeforeTheCallback)
{
    m_Database.Execute("INSERT INTO leaderboards(category, title) VALUES('sales', 'Books sold')");
    for (const char* id : {"G:ann", "G:bob", "G:cid"})
        m_Database.AddPlayer(id, id + 2, false);
    m_Database.AddScore("sales", "G:ann", 30, kLongAgo);
    m_Database.AddScore("sales", "G:bob", 20, kLongAgo);
    m_Database.AddScore("sales", "G:cid", 90, kLongAgo);
    m_Database.AddScore("sales", "G:local", 10, kLongAgo);
    SignIn();

    // The callback cannot capture the local board, so it reads it through this pointer. Reading
    // there proves that title and scores were filled in first.
    static ostrac::Ref<Impl::Leaderboard>* s_Board = nullptr;
    ostrac::Ref<Impl::Leaderboard> board = Board("sales");
    s_Board = &board;
    SetUserFilter(*board, {"G:bob", "G:ann"});
    Platform().LoadScores(board.Get(), BoolCallback::Create(+[](bool result) {
        const Impl::Leaderboard& loaded = **s_Board;
        std::string seen = std::string(result ? "true" : "false") + " " + Text(loaded.title().Get());
        for (const auto& score : loaded.scores())
            seen += " " + Text(score->userID().Get()) + "=" + std::to_string(score->value) + "#" +
                    std::to_string(score->rank());
        Answers().push_back(seen + " of " + std::to_string(loaded.maxRange()));
    }));
    Settle();
    s_Board = nullptr;
    EXPECT_EQ(std::vector<std::string>{"true Books sold G:ann=30#1 G:bob=20#2 of 2"}, Answers());
    // The native loader behind the board must be released once its result is delivered.
    EXPECT_EQ(0u, GetLiveInternalLeaderboardCount());
}

// Among friends and the local player only each player's best score counts: Ann has 70 and the
// local player 60, so maxRange is 2. Bob's 90 is left out because he is no friend. A range
// starting at rank 2 skips Ann and leaves the local player's 60 as the one entry.
TEST_F(GameCenterPlatformTest, ABoardLoadTakesItsRangeScopesAndTheLocalPlayersScore)
{
    m_Database.AddPlayer("G:ann", "Ann", true);
    m_Database.AddPlayer("G:bob", "Bob", false);
    m_Database.AddScore("sales", "G:ann", 50, kLongAgo);
    m_Database.AddScore("sales", "G:ann", 70, kLongAgo);
    m_Database.AddScore("sales", "G:bob", 90, kLongAgo);
    m_Database.AddScore("sales", "G:local", 60, kLongAgo);
    // 2^32 + 5 keeps all its bits on the way.
    m_Database.AddScore("big", "G:local", 4294967301, kLongAgo);
    SignIn();

    ostrac::Ref<Impl::Leaderboard> friends = Board("sales");
    friends->userScope = UserScope::FriendsOnly;
    friends->range = MoxelEngine::SocialPlatforms::Range(2, 5);
    Platform().LoadScores(friends.Get(), RecordBool());
    ostrac::Ref<Impl::Leaderboard> big = Board("big");
    Platform().LoadScores(big.Get(), RecordBool());
    Settle();
    EXPECT_EQ((std::vector<std::string>{"true", "true"}), Answers());
    // Friends and the local player only, from rank 2.
    ASSERT_EQ(1, friends->scores().Length());
    EXPECT_EQ("Rank: '2' Value: '60' Category: 'sales' PlayerID: 'G:local' Date: '01/02/1970 00:00:00",
              Text(friends->scores()[0]->ToString().Get()));
    EXPECT_EQ(2u, friends->maxRange());
    EXPECT_EQ(60, friends->localUserScore()->value);
    // No title row was added for this category, so the title reads as empty instead of failing the
    // load.
    EXPECT_EQ("", Text(friends->title().Get()));
    ASSERT_EQ(1, big->scores().Length());
    // Passing through 32 bits anywhere on the way would leave 5.
    EXPECT_EQ(4294967301, big->scores()[0]->value);
}

TEST_F(GameCenterPlatformTest, GetLoadingIsFalseForABoardNeverLoadedAndAnswersForTheNewestLoad)
{
    SignIn();
    ostrac::Ref<Impl::Leaderboard> board = Board("sales");
    EXPECT_FALSE(Platform().GetLoading(board.Get()));

    Platform().LoadScores(board.Get(), RecordBool());
    WaitForService();
    // Finished, its answer still queued.
    EXPECT_FALSE(Platform().GetLoading(board.Get()));
    // With the worker held, the next load cannot finish before GetLoading is asked. Without the
    // hold the answer would depend on timing.
    std::function<void()> release = HoldService();
    Platform().LoadScores(board.Get(), RecordBool());
    EXPECT_TRUE(Platform().GetLoading(board.Get()));
    // Another board object with the same id is not loading: the match is by object, not by id.
    EXPECT_FALSE(Platform().GetLoading(Board("sales").Get()));
    release();
    Settle();
    EXPECT_FALSE(Platform().GetLoading(board.Get()));
    EXPECT_EQ((std::vector<std::string>{"true", "true"}), Answers());

    // Loaded twice at once: once the first load is done, the board still loads.
    std::function<void()> releaseFirst = HoldService();
    Platform().LoadScores(board.Get(), RecordBool());
    // Queued between the two loads, so the worker meets hold, first load, hold, second load. That
    // makes it possible to stop exactly when one load is done and the other has not begun.
    std::function<void()> releaseSecond = HoldService();
    Platform().LoadScores(board.Get(), RecordBool());
    EXPECT_EQ(2, GameCenterPlatform::LoadingBoardCount());
    releaseFirst();
    // The first load's answer is queued while the second waits behind the hold.
    for (int wait = 0; wait < 200 && GetQueuedGameCenterCallbackCount() == 0; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The loop above polls for at most 200 x 5 ms, about one second. Waiting for the worker to run
    // out of work is no option here, as it now stands in the second hold.
    ASSERT_EQ(1u, GetQueuedGameCenterCallbackCount());
    // One load has finished but the board's newest one has not, and that one decides the answer.
    EXPECT_TRUE(Platform().GetLoading(board.Get()));
    releaseSecond();
    Settle();
    EXPECT_FALSE(Platform().GetLoading(board.Get()));
    EXPECT_EQ(0, GameCenterPlatform::LoadingBoardCount());
}

TEST_F(GameCenterPlatformTest, TheListOfLoadingBoardsDoesNotGrowAcrossRepeatedLoads)
{
    SignIn();
    ostrac::Ref<Impl::Leaderboard> board = Board("sales");
    for (int load = 0; load < 5; ++load)
    {
        Platform().LoadScores(board.Get(), RecordBool());
        // An entry left over from an earlier round would make this 2 in the next one, so a leak
        // shows by the second load.
        EXPECT_EQ(1, GameCenterPlatform::LoadingBoardCount());
        Settle();
        EXPECT_EQ(0, GameCenterPlatform::LoadingBoardCount());
        EXPECT_EQ(0u, GetLiveInternalLeaderboardCount());
    }
    EXPECT_EQ(5u, Answers().size());
}

// Both methods accept an object of another kind at compile time and check it when they run.
// Signing in first keeps the authentication rule from answering before the cast is reached.
TEST_F(GameCenterPlatformTest, ALeaderboardOfAnotherKindIsAnInvalidCast)
{
    SignIn();
    ostrac::Ref<Impl::Achievement> notABoard = Platform().CreateAchievement();
    EXPECT_TRUE(RaisesA<ostrac::InvalidCastException>([&] { Platform().GetLoading(notABoard.Get()); }));
    EXPECT_TRUE(RaisesA<ostrac::InvalidCastException>([&] { Platform().LoadScores(notABoard.Get(), RecordBool()); }));
    EXPECT_EQ("unknown", Text(notABoard->id.Get()));
    EXPECT_EQ("Invalid", Text(Platform().CreateLeaderboard()->id.Get()));
}

// Calls the result methods directly, with no request behind them, so bad indexes and missing
// textures can be passed in. The image setters log a bad index and go on, while
// SetAchievementDescription raises an exception for it.
TEST_F(GameCenterPlatformTest, ResultMethodsGuardTheirIndexes)
{
    // Makes room for one friend, so 0 is the only valid index.
    GameCenterPlatform::ClearFriends(1);
    GcUserProfileData data{Str("Ann"), Str("G:ann"), 1, nullptr};
    GameCenterPlatform::SetFriends(data, 0);
    // A missing texture becomes a new 76 x 76 one; a number outside is logged.
    GameCenterPlatform::SetFriendImage(nullptr, 0);
    EXPECT_TRUE(Logged("Invalid texture when setting user image"));
    GameCenterPlatform::SetFriendImage(nullptr, 3);
    EXPECT_TRUE(Logged("User number out of bounds when setting image"));
    // After this call the collected friends can be read from the local user, which is where the
    // replaced texture is checked.
    GameCenterPlatform::TriggerFriendsCallbackWrapper(1);
    ASSERT_EQ(1, Social::localUser()->friends().Length());
    EXPECT_EQ((std::pair<int, int>{76, 76}), SizeOf(Social::localUser()->friends()[0]->image().Get()));

    GameCenterPlatform::ClearAchievementDescriptions(1);
    // With one entry, index 1 is the first one past the end, which tests the bound itself and not
    // just a far-off number.
    GameCenterPlatform::SetAchievementDescriptionImage(nullptr, 1);
    EXPECT_TRUE(Logged("Achievement description number out of bounds when setting image"));
    GcAchievementDescriptionData description{Str("a"), Str("A"), nullptr, Str(""), Str(""), 0, 1};
    EXPECT_TRUE(RaisesA<ostrac::IndexOutOfRangeException>(
        [&] { GameCenterPlatform::SetAchievementDescription(description, 1); }));
}

TEST_F(GameCenterPlatformTest, AResultWithoutAStoredCallbackIsDropped)
{
    // No request was made, so there is no callback to call. Each wrapper has to return quietly,
    // even when the achievements list is null.
    GameCenterPlatform::ProgressCallbackWrapper(true);
    GameCenterPlatform::TriggerUsersCallbackWrapper();
    GameCenterPlatform::AchievementCallbackWrapper(nullptr);
    EXPECT_TRUE(Answers().empty());
}
