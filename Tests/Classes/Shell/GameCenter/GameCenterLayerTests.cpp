// The Game Center layer against a configured local service whose
// completions run on its worker thread: immediate answers, the queue drained
// one entry per frame, progress reports, friends and users with their
// photos, score loads in both modes, and the behaviour without a service.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "Classes/Shell/GameCenter/GameCenterLayer.h"
#include "Classes/Shell/GameCenter/GameCenterScores.h"
#include "Classes/Shell/GameCenter/GameCenterState.h"
#include "GameCenterTestSupport.h"
#include "Managed/Engine/Texture.h"
#include "Platform/GameKit/GameKit.h"
#include "Platform/Host/DeviceProfile.h"
#include "Platform/Host/ShellQueues.h"
#include "Platform/ScriptRuntime/InternalCall.h"

using namespace GameCenterTesting;

namespace
{
// Side in pixels of the local player's photo. It differs from the 76 x 76 blank texture, so the
// size alone tells the real photo from the placeholder.
constexpr int kPhotoSize = 4;

// Fixture with a configured service and one local player. It does not sign in: some tests need the
// state before authentication, or must plant a fault or an older system version first. Tests add
// their own friends, scores and faults.
class GameCenterLayer : public GameCenterTest
{
protected:
    void SetUp() override
    {
        m_Database.AddLocalPlayer("G:local", "Reader", true, FlatPNG(kPhotoSize, kPhotoSize, 200, 10, 10));
        Configure();
    }

    // Reads the value from the service's database, not from the layer's cache, so a test can tell
    // what was really sent from what the layer merely remembers.
    double StoredProgress(const std::string& identifier)
    {
        return m_Database.QueryReal("SELECT percent_complete FROM achievements WHERE identifier = ?1", {identifier});
    }
};
}  // namespace

// SignIn must leave nothing in Answers, because the whole list is compared: the single "true" has
// to come from the second Authenticate.
TEST_F(GameCenterLayer, AuthenticatingWhenAlreadyAuthenticatedCallsBackWithinTheCall)
{
    SignIn();
    Platform().Authenticate(nullptr, RecordBool());
    // No frame and no wait: the answer came during the call.
    EXPECT_EQ(std::vector<std::string>{"true"}, Answers());
    // Rules out a second answer that would only show up in a later frame.
    EXPECT_EQ(0u, GetQueuedGameCenterCallbackCount());
}

// One success and one failure are queued, so the answers differ and their order can be seen. Each
// Frame hands over a single entry: after the first the list holds "true", after the second "true",
// "false".
TEST_F(GameCenterLayer, TwoResultsQueuedInOneFrameReachScriptsInTwoFramesInOrder)
{
    SignIn();
    // Only the reset is made to fail. Two equal answers would not show which request was delivered
    // first.
    m_Database.Fail("resetAchievements", "The server said no.");
    Platform().ReportScore(10, Str("sales"), RecordBool());
    GameCenterPlatform::ResetAllAchievements(RecordBool());
    // Waits for the worker without running a frame, so both results are still in the queue when it
    // is counted.
    WaitForService();
    ASSERT_EQ(2u, GetQueuedGameCenterCallbackCount());
    Frame();
    EXPECT_EQ(std::vector<std::string>{"true"}, Answers());
    Frame();
    EXPECT_EQ((std::vector<std::string>{"true", "false"}), Answers());
}

// A report is sent only when its progress is above the cached one. 50 is accepted and stored. 40
// is not above 50, so the callback gets "false" and the stored value stays at 50.
TEST_F(GameCenterLayer, ReportingFiftyThenFortyPercentQueuesOnlyFailureAndSendsNothing)
{
    SignIn();
    Platform().ReportProgress(Str("shelves"), 50.0, RecordBool());
    Settle();
    ASSERT_EQ(std::vector<std::string>{"true"}, Answers());
    EXPECT_DOUBLE_EQ(50.0, StoredProgress("shelves"));

    // The list grows with each callback, so it is emptied to leave only the second report's answer
    // for the comparison.
    Answers().clear();
    Platform().ReportProgress(Str("shelves"), 40.0, RecordBool());
    Settle();
    EXPECT_EQ(std::vector<std::string>{"false"}, Answers());
    EXPECT_DOUBLE_EQ(50.0, StoredProgress("shelves"));
}

// The "Looking for" log line tells the two reports apart. The first finds an empty cache and logs
// it with a count of 0. The second is settled by the cached 25 and must not log it.
TEST_F(GameCenterLayer, ProgressForANewAchievementCreatesReportsAndCachesIt)
{
    SignIn();
    Platform().ReportProgress(Str("first sale"), 25.0, RecordBool());
    Settle();
    EXPECT_EQ(std::vector<std::string>{"true"}, Answers());
    EXPECT_TRUE(m_Log.Contains("Looking for first sale, cache count is 0\n"));
    EXPECT_DOUBLE_EQ(25.0, StoredProgress("first sale"));

    // Cached now: the same progress again is not above it.
    Answers().clear();
    // The first report's line would otherwise still be in the log and break the check that nothing
    // was looked up.
    m_Log.Clear();
    Platform().ReportProgress(Str("first sale"), 25.0, RecordBool());
    Settle();
    EXPECT_EQ(std::vector<std::string>{"false"}, Answers());
    EXPECT_FALSE(m_Log.Contains("Looking for"));
}

// Loading the achievements first creates the cache, though it holds no "reader" entry yet. If the
// report ran through the cache twice, the second pass would compare 60 with the 60 just cached,
// refuse it, and leave "true", "false" in the list.
TEST_F(GameCenterLayer, OneResultPerProgressReportWhileTheCacheExists)
{
    SignIn();
    Platform().LoadAchievements(RecordAchievements());
    Settle();
    // Drops the answer of the load itself, which is not what is being counted.
    Answers().clear();
    Platform().ReportProgress(Str("reader"), 60.0, RecordBool());
    Settle();
    // Only the report's own result; no second, failing pass.
    EXPECT_EQ(std::vector<std::string>{"true"}, Answers());
    EXPECT_DOUBLE_EQ(60.0, StoredProgress("reader"));
}

// Without a cache a report has to load the achievements first. The fault is planted in that load,
// not in the report, so this covers the step before anything is sent: the script gets one "false"
// and no row is written.
TEST_F(GameCenterLayer, AnAchievementsErrorDuringAReportGivesTheFailureResult)
{
    SignIn();
    m_Database.Fail("loadAchievements", "Achievements are unavailable.");
    Platform().ReportProgress(Str("reader"), 10.0, RecordBool());
    Settle();
    EXPECT_EQ(std::vector<std::string>{"false"}, Answers());
    EXPECT_EQ(0, m_Database.QueryInteger("SELECT COUNT(*) FROM achievements"));
}

// With no friends there is no photo whose arrival could complete the load, so the empty case has
// to finish by itself instead of leaving the script waiting.
TEST_F(GameCenterLayer, AFriendsLoadWithNoFriendsCallsBackWithSuccess)
{
    SignIn();
    Platform().LoadFriends(nullptr, RecordBool());
    Settle();
    EXPECT_EQ(std::vector<std::string>{"true"}, Answers());
    EXPECT_EQ(0, Platform().localUser()->friends().Length());
}

TEST_F(GameCenterLayer, AFailedScoreLoaderLoadStillCallsItsWrapperWithAnEmptyArray)
{
    SignIn();
    // The board does hold a score, so the empty array below can only come from the planted fault
    // and not from an empty board.
    m_Database.AddScore("sales", "G:local", 5, kLongAgo);
    m_Database.Fail("loadScores", "Scores are unavailable.");
    Platform().LoadScores(Str("sales"), RecordScores());
    WaitForService();
    // Handed over at once, without a frame.
    EXPECT_EQ(std::vector<std::string>{"[0]"}, Answers());
    EXPECT_TRUE(m_Log.Contains("Failed to load scores Scores are unavailable.\n"));
    EXPECT_EQ(0u, GetQueuedGameCenterCallbackCount());
}

// The scores 70, 90 and 80 on "sales" leave Bob's 90 as the one result, at rank 1. The 1000 on
// "other" would win if the category were ignored.
TEST_F(GameCenterLayer, LoadingScoresByIdentifierGivesAtMostTheAllTimeTopScore)
{
    m_Database.AddPlayer("G:ann", "Ann", false);
    m_Database.AddPlayer("G:bob", "Bob", false);
    m_Database.AddScore("sales", "G:ann", 70, kLongAgo);
    m_Database.AddScore("sales", "G:bob", 90, kLongAgo);
    m_Database.AddScore("sales", "G:local", 80, kLongAgo);
    m_Database.AddScore("other", "G:ann", 1000, kLongAgo);
    SignIn();
    Platform().LoadScores(Str("sales"), RecordScores());
    WaitForService();
    ASSERT_EQ(std::vector<std::string>{"[1]"}, Answers());
    // The element is dereferenced below, so a null one has to end the test here.
    ASSERT_TRUE(LastScores()[0]);
    EXPECT_EQ(90, LastScores()[0]->value);
    EXPECT_EQ("G:bob", Text(LastScores()[0]->userID().Get()));
    EXPECT_EQ(1, LastScores()[0]->rank());

    Answers().clear();
    // A board without scores must still call back, with an empty array, or the script would wait
    // for good.
    Platform().LoadScores(Str("empty board"), RecordScores());
    WaitForService();
    EXPECT_EQ(std::vector<std::string>{"[0]"}, Answers());
}

TEST_F(GameCenterLayer, ConcurrentFriendAndUserLoadsEachCallBackOnceWithTheirImages)
{
    // Photos arrive interleaved: ann, then cid (a user), then bob.
    m_Database.AddPlayer("G:ann", "Ann", true, FlatPNG(2, 2, 255, 0, 0), 0);
    // The last argument is the photo's delay in milliseconds. Bob's 120 keeps the friends load
    // open while Cid's photo, after 40, completes the users load. The sizes 2, 3 and 5 differ so
    // that each image can be traced to its player.
    m_Database.AddPlayer("G:bob", "Bob", true, FlatPNG(3, 3, 0, 255, 0), 120);
    m_Database.AddPlayer("G:cid", "Cid", false, FlatPNG(5, 5, 0, 0, 255), 40);
    SignIn();
    std::vector<std::pair<int, int>> friendImages;
    // The callback is made from a lambda without captures, turned into a plain function pointer by
    // the unary plus. It therefore cannot capture the local vector and reaches it through this
    // static pointer, which is reset before the vector goes away.
    static std::vector<std::pair<int, int>>* s_FriendImages = nullptr;
    s_FriendImages = &friendImages;
    // The image sizes are read inside the callback. That shows the photos were already in place
    // when the script was told, not merely some time later.
    Platform().LoadFriends(nullptr, BoolCallback::Create(+[](bool result) {
        Answers().push_back(std::string("friends ") + (result ? "true" : "false"));
        for (const auto& profile : MoxelEngine::SocialPlatforms::Social::localUser()->friends())
            s_FriendImages->push_back(SizeOf(profile->image().Get()));
    }));
    Platform().LoadUsers(Strings({"G:cid"}), RecordUsers());
    Settle();
    s_FriendImages = nullptr;

    std::vector<std::string> answers = Answers();
    // The order in which the two loads finish is not part of the contract, so the answers are
    // sorted first. "[" sorts before "f", which puts the users' answer in front.
    std::sort(answers.begin(), answers.end());
    EXPECT_EQ((std::vector<std::string>{"[1]", "friends true"}), answers);
    EXPECT_EQ((std::vector<std::pair<int, int>>{{2, 2}, {3, 3}}), friendImages);
    ASSERT_TRUE(LastUsers());
    ASSERT_EQ(1, LastUsers().Length());
    EXPECT_EQ("Cid", Text(LastUsers()[0]->userName().Get()));
    EXPECT_EQ((std::pair<int, int>{5, 5}), SizeOf(LastUsers()[0]->image().Get()));
}

TEST_F(GameCenterLayer, PlayerRecordsCarryNamesAndFriendFlags)
{
    m_Database.AddPlayer("G:ann", "Ann", true);
    m_Database.AddPlayer("G:dan", "Dan \xC3\xA9", false);
    SignIn();
    // Three identifiers are asked for and two records come back: the unknown one is left out,
    // without a gap or a failure. The request names Dan before Ann, against the order they were
    // added in, and the result keeps the request's order.
    Platform().LoadUsers(Strings({"G:dan", "G:nobody", "G:ann"}), RecordUsers());
    Settle();
    ASSERT_EQ(std::vector<std::string>{"[2]"}, Answers());
    // The bytes C3 A9 are one UTF-8 character. They check that a name outside ASCII survives the
    // way into a script string and back.
    EXPECT_EQ("G:dan - Dan \xC3\xA9 - False - Offline", Text(LastUsers()[0]->ToString().Get()));
    EXPECT_EQ("G:ann - Ann - True - Offline", Text(LastUsers()[1]->ToString().Get()));
    // No photo in the database: the blank texture.
    EXPECT_EQ((std::pair<int, int>{76, 76}), SizeOf(LastUsers()[0]->image().Get()));
}

TEST_F(GameCenterLayer, AchievementDescriptionsArriveWithTheirImages)
{
    m_Database.Execute("INSERT INTO achievement_descriptions(identifier, title, achieved_description, "
                       "unachieved_description, hidden, maximum_points, image) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)",
                       {std::string("shelves"), std::string("Shelves"), std::string("Filled"),
                        std::string("Fill them"), int64_t{0}, int64_t{20}, FlatPNG(6, 6, 1, 2, 3)});
    // The second row leaves out both description texts and stores three bytes that are no picture.
    // Its record must still arrive, in second place, although its image cannot be made.
    m_Database.Execute("INSERT INTO achievement_descriptions(identifier, title, hidden, maximum_points, image) "
                       "VALUES(?1, ?2, ?3, ?4, ?5)",
                       {std::string("secret"), std::string("Secret"), int64_t{1}, int64_t{5},
                        std::vector<uint8_t>{1, 2, 3}});
    SignIn();
    Platform().LoadAchievementDescriptions(RecordDescriptions());
    Settle();
    ASSERT_EQ(std::vector<std::string>{"[2]"}, Answers());
    EXPECT_EQ("shelves - Shelves - Filled - Fill them - 20 - False", Text(LastDescriptions()[0]->ToString().Get()));
    EXPECT_EQ((std::pair<int, int>{6, 6}), SizeOf(LastDescriptions()[0]->image().Get()));
    // An image that does not load leaves the description without one.
    EXPECT_TRUE(LastDescriptions()[1]->hidden());
    EXPECT_EQ(nullptr, LastDescriptions()[1]->image().Get());
}

// The failure shows in two log lines, one carrying the service's error text and one for the empty
// result. The callback still runs, so a script can't tell this from a game without descriptions
// except through the log.
TEST_F(GameCenterLayer, AFailedDescriptionsLoadGivesAnEmptyList)
{
    SignIn();
    m_Database.Fail("loadAchievementDescriptions", "No descriptions.");
    Platform().LoadAchievementDescriptions(RecordDescriptions());
    Settle();
    EXPECT_EQ(std::vector<std::string>{"[0]"}, Answers());
    EXPECT_TRUE(m_Log.Contains("Failed to load achievement descriptions No descriptions.\n"));
    EXPECT_TRUE(Logged("No achivevement descriptions returned"));
}

TEST_F(GameCenterLayer, ResettingAchievementsLeavesTheCacheAsItWas)
{
    SignIn();
    Platform().ReportProgress(Str("shelves"), 50.0, RecordBool());
    Settle();
    // The reset empties the service's table, as the count of 0 below shows, but leaves the layer's
    // cached progress alone.
    GameCenterPlatform::ResetAllAchievements(RecordBool());
    Settle();
    EXPECT_EQ((std::vector<std::string>{"true", "true"}), Answers());
    EXPECT_EQ(0, m_Database.QueryInteger("SELECT COUNT(*) FROM achievements"));
    // The cache still holds 50, so 40 is refused without reaching the service.
    Answers().clear();
    Platform().ReportProgress(Str("shelves"), 40.0, RecordBool());
    Settle();
    EXPECT_EQ(std::vector<std::string>{"false"}, Answers());
    // A report that had reached the service would have created a row again. The count of 0
    // confirms that the cache alone refused it.
    EXPECT_EQ(0, m_Database.QueryInteger("SELECT COUNT(*) FROM achievements"));
}

TEST_F(GameCenterLayer, TheViewsAreRecordedAndTheirWrappersGoWhenTheyFinish)
{
    SignIn();
    Platform().ShowAchievementsUI();
    GameCenterPlatform::ShowLeaderboardUI(Str("sales"), MoxelEngine::SocialPlatforms::TimeScope::Week);
    GameKit* kit = GameKit::Get();
    std::vector<GKViewRecord> views = kit->RecordedViews();
    ASSERT_EQ(2u, views.size());
    EXPECT_EQ(GKViewKind::kAchievements, views[0].kind);
    EXPECT_EQ(GKViewKind::kLeaderboard, views[1].kind);
    EXPECT_EQ("sales", views[1].category);
    EXPECT_EQ(kGKTimeScopeWeek, views[1].timeScope);
    // Finishing a view does not take it out of the record, so the next one shown makes three
    // entries, not two.
    EXPECT_TRUE(kit->FinishPresentedView());
    Platform().ShowLeaderboardUI();
    // The vector is a copy taken earlier and does not follow the record, so it has to be read
    // again.
    views = kit->RecordedViews();
    ASSERT_EQ(3u, views.size());
    // Without arguments the leaderboard opens with an empty category and the all-time scope.
    EXPECT_EQ("", views[2].category);
    EXPECT_EQ(kGKTimeScopeAllTime, views[2].timeScope);
}

TEST_F(GameCenterLayer, TheLocalUserImageIsTheHeldPhotoOnceAuthenticated)
{
    // Calls the native function by its registered name, past the platform class, so the texture it
    // returns is checked directly.
    ostrac::InternalCall<ostrac::Ref<ostrac::Object>()> userImage(
        "MoxelEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_UserImage()");
    // Before authentication: a new blank texture each time, held.
    ostrac::Ref<ostrac::Object> blank = userImage();
    ASSERT_TRUE(blank);
    EXPECT_EQ((std::pair<int, int>{76, 76}), SizeOf(static_cast<MoxelEngine::Texture2D*>(blank.Get())));
    SignIn();
    ostrac::Ref<ostrac::Object> photo = userImage();
    // The same object comes back on every call after sign-in: the photo is held, not built anew.
    EXPECT_EQ(photo.Get(), userImage().Get());
    EXPECT_EQ((std::pair<int, int>{kPhotoSize, kPhotoSize}), SizeOf(static_cast<MoxelEngine::Texture2D*>(photo.Get())));
}

// With a service present the failure is found on the worker, so it takes the queue: nothing during
// the call, one entry after the wait, "false" after one frame. Without a service the same answer
// comes within the call.
TEST_F(GameCenterLayer, AFailedAuthenticationAnswersFalseThroughTheQueue)
{
    m_Database.Fail("authenticate", "Sign-in was cancelled.");
    Platform().Authenticate(nullptr, RecordBool());
    EXPECT_TRUE(Answers().empty());
    WaitForService();
    EXPECT_EQ(1u, GetQueuedGameCenterCallbackCount());
    Frame();
    EXPECT_EQ(std::vector<std::string>{"false"}, Answers());
    EXPECT_FALSE(Platform().localUser()->authenticated());
}

namespace
{
// Never calls Configure, so GameKit::Get() is null and there is no worker to answer.
class GameCenterWithoutService : public GameCenterTest
{
};
}  // namespace

TEST_F(GameCenterWithoutService, AuthenticationAnswersFalseAtOnce)
{
    Platform().Authenticate(nullptr, RecordBool());
    EXPECT_EQ(std::vector<std::string>{"false"}, Answers());
    // The answer still fills the local user, with what a missing service reports.
    EXPECT_FALSE(Platform().localUser()->authenticated());
    EXPECT_EQ("", Text(Platform().localUser()->userName().Get()));
}

TEST_F(GameCenterWithoutService, RequestsProduceNoCallback)
{
    using ostrac::InternalCall;
// Adjacent string literals are joined at compile time, so each entry is one literal with static
// lifetime, not a string built at run time.
#define MOXEL_TEST_PLATFORM_CALL(name) "MoxelEngine.SocialPlatforms.GameCenter.GameCenterPlatform::" name
    // A call site keeps its name: these live as long as the program.
    static const char* const kWithoutArguments[] = {
        MOXEL_TEST_PLATFORM_CALL("Internal_LoadAchievementDescriptions()"),
        MOXEL_TEST_PLATFORM_CALL("Internal_LoadAchievements()"),
        MOXEL_TEST_PLATFORM_CALL("Internal_ResetAllAchievements()"),
        MOXEL_TEST_PLATFORM_CALL("Internal_ShowAchievementsUI()"),
        MOXEL_TEST_PLATFORM_CALL("Internal_ShowLeaderboardUI()"),
    };
    // The native functions are called directly. The platform's own methods would answer "false"
    // themselves for an unauthenticated user and hide whether the native side had produced
    // anything.
    for (const char* name : kWithoutArguments)
    {
        InternalCall<void()> call(name);
        call();
    }
    InternalCall<void(ostrac::String*, double)> progress(
        "MoxelEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_ReportProgress(System.String,System.Double)");
    // The raw pointer stays valid because the temporary reference returned by Str lives until the
    // end of the full expression, which includes the call.
    progress(Str("shelves").Get(), 50.0);
    InternalCall<void(int64_t, ostrac::String*)> score(
        "MoxelEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_ReportScore(System.Int64,System.String)");
    score(5, Str("sales").Get());
    InternalCall<void(ostrac::String*)> scores(
        "MoxelEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_LoadScores(System.String)");
    scores(Str("sales").Get());
    InternalCall<void(ostrac::ArrayBase*)> users(
        "MoxelEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_LoadUsers(System.String[])");
    users(Strings({"G:ann"}).GetObject());
    // Every kind of callback is stored, so any answer would show.
    GameCenterPlatform::ResetAllAchievements(RecordBool());
    // A frame delivers one entry, so the queue is checked before the three frames run and the
    // answers after them. Either check alone could miss a result.
    EXPECT_EQ(0u, GetQueuedGameCenterCallbackCount());
    for (int frame = 0; frame < 3; ++frame)
        Frame();
    EXPECT_TRUE(Answers().empty());
    EXPECT_EQ(nullptr, GameKit::Get());
}

TEST_F(GameCenterWithoutService, TheLocalPlayerReadsAsEmpty)
{
    ostrac::InternalCall<ostrac::Ref<ostrac::String>()> name(
        "MoxelEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_UserName()");
    ostrac::InternalCall<bool()> underage("MoxelEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_Underage()");
    EXPECT_EQ("", Text(name().Get()));
    EXPECT_FALSE(underage());
    // The social facade's platform is this one, with the same answers.
    EXPECT_NE(nullptr, dynamic_cast<GameCenterPlatform*>(MoxelEngine::SocialPlatforms::Social::Active()));
    // Goes through the facade to show that it ends at the same platform. That refuses the
    // unauthenticated user within the call, so no frame is needed.
    MoxelEngine::SocialPlatforms::Social::ReportScore(12, Str("sales"), RecordBool());
    EXPECT_EQ(std::vector<std::string>{"false"}, Answers());
}

namespace
{
// The device pretends to run an older system for one test.
class OlderSystem
{
public:
    // Saves the whole profile and changes only the version in the copy it installs, so the other
    // device properties stay as they were.
    explicit OlderSystem(const char* version)
    {
        DeviceProfile profile = GetDeviceProfile();
        m_Previous = profile;
        profile.systemVersion = version;
        SetDeviceProfile(profile);
    }
    // Restoring in the destructor also covers a test that leaves early through a failed ASSERT.
    // Otherwise the old version would leak into the tests that follow.
    ~OlderSystem() { SetDeviceProfile(m_Previous); }
    // A copy would restore the profile at its own end, while the first object is still meant to be
    // in force.
    OlderSystem(const OlderSystem&) = delete;
    OlderSystem& operator=(const OlderSystem&) = delete;

private:
    DeviceProfile m_Previous;
};
}  // namespace

// Versions are compared part by part as numbers. "4.10" is at least "4.9" because 10 is above 9,
// where a text comparison would stop at "1" before "9". A part that is absent counts as zero, so
// "5" satisfies "5.0". An empty version satisfies no minimum in the table.
TEST(GameCenterSystemVersion, VersionsCompareNumerically)
{
    const struct
    {
        const char* version;
        const char* minimum;
        bool atLeast;
    } kCases[] = {
        {"4.1", "4.1", true}, {"4.0", "4.1", false}, {"10.0", "4.1", true}, {"4.10", "4.9", true},
        {"5", "5.0", true},   {"4.3.5", "5.0", false}, {"5.0.1", "5.0", true}, {"", "4.1", false},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(c.atLeast, IsSystemVersionAtLeast(c.version, c.minimum)) << c.version << " " << c.minimum;
}

TEST_F(GameCenterLayer, BeforeSystemFiveProfilesCarryTheBlankTextureAndNoPhotosLoad)
{
    m_Database.AddPlayer("G:ann", "Ann", true, FlatPNG(2, 2, 255, 0, 0));
    // Set before SignIn because the local player's image is checked as well. Both Ann and the
    // local player have photos in the database, so 76 x 76 means that neither was loaded.
    OlderSystem older("4.3");
    SignIn();
    Platform().LoadFriends(nullptr, RecordBool());
    Settle();
    EXPECT_EQ(std::vector<std::string>{"true"}, Answers());
    ostrac::Array<ostrac::Ref<Impl::UserProfile>> friends = MoxelEngine::SocialPlatforms::Social::localUser()->friends();
    ASSERT_EQ(1, friends.Length());
    EXPECT_EQ((std::pair<int, int>{76, 76}), SizeOf(friends[0]->image().Get()));
    EXPECT_EQ((std::pair<int, int>{76, 76}), SizeOf(Platform().localUser()->image().Get()));
}

// A system below 4.1 is treated like a missing service: "false" comes within the call even though
// one is configured.
TEST_F(GameCenterLayer, BeforeSystemFourPointOneGameCenterIsNotAvailable)
{
    OlderSystem older("4.0");
    Platform().Authenticate(nullptr, RecordBool());
    EXPECT_EQ(std::vector<std::string>{"false"}, Answers());
    // Gives the worker the chance to queue a second answer, which the check on the queue would
    // then catch.
    WaitForService();
    EXPECT_EQ(0u, GetQueuedGameCenterCallbackCount());
}

// The friends load is left open by a photo that needs 400 ms. Stopping after 100 ms must leave
// neither a queued entry nor a callback for it.
TEST_F(GameCenterLayer, StoppingAtShutdownDropsWhatTheServiceHadNotRun)
{
    m_Database.AddPlayer("G:ann", "Ann", true, FlatPNG(2, 2, 255, 0, 0), 400);
    SignIn();
    Platform().LoadFriends(nullptr, RecordBool());
    // The photo is on its way (it takes 400 ms); stop before it arrives.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    StopGameCenter();
    EXPECT_EQ(0u, GetQueuedGameCenterCallbackCount());
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(0u, GetQueuedGameCenterCallbackCount());
    EXPECT_TRUE(Answers().empty());
    GameKit::Configure(std::string());
}
