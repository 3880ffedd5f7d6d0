// The leaderboard screen over the framework and the backend's local store:
// its pages of ten rows, the gift buttons and a gift's round trip, the tabs,
// the login with its time-out, a cancelled request, and the profile
// pictures from a loopback graph.
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>

#include "Managed/Engine/PlayerPrefs.h"
#include "Managed/Game/Data/DataManager.h"
#include "Managed/Game/Screens/TutorialManager.h"
#include "Managed/Game/Social/SocialManager.h"
#include "Tests/Managed/Game/Social/OnBuiltData/SocialScreenFixture.h"
#include "Tests/Support/EncodedImages.h"
#include "Tests/Support/LoopbackHTTPServer.h"

namespace
{
using bookstore::LeaderboardManager;
using bookstore::SocialHelper;
using MoxelEngine::GameObject;
using ostrac::Ref;
using ostrac::String;
using socialtest::LoginAnswer;
using socialtest::ScriptedNetwork;

// The preference key that marks an earlier login. The tests below expect a timed-out login to
// delete it and an answered one to leave it in place.
constexpr char kConnected[] = "FacebookConnected";

// A null reference counts as hidden, so a check that something is not shown also holds for an
// object that was never set.
bool IsShown(const Ref<GameObject>& object) { return object && object->activeSelf(); }

// Scores and friends go into the store first and the board asks for them afterwards. A test that
// submits more later has to ask again, which ShowWorld does.
class Leaderboard : public socialtest::SocialWorld
{
protected:
    // One frame starts the board, but its opening request may still be running on return. Tests
    // that depend on the answer wait with Answered.
    Ref<LeaderboardManager> StartedBoard()
    {
        Ref<LeaderboardManager> board = MakeBoard();
        RunFrame();
        return board;
    }
    // True means that no request is running any more, not that one succeeded: a cancel, a refusal
    // or a time-out clears loading as well.
    bool Answered(const Ref<LeaderboardManager>& board)
    {
        return FramesUntil([&] { return !board->loading; });
    }
    // The world board, asked for anew.
    void ShowWorld(const Ref<LeaderboardManager>& board)
    {
        // The world tab asks for nothing while the world board is already shown, so the friends
        // board is fetched first to make the next request a real one. A failed ASSERT in here
        // leaves this helper only; the calling test carries on.
        if (board->isGlobal)
        {
            board->RequestTopFriends();
            ASSERT_TRUE(Answered(board));
        }
        board->RequestTopPlayer();
        ASSERT_TRUE(Answered(board));
        RunFrame();
    }
    // The friends board after a login: the player with a score and
    // `friends` friends, f1 scoring highest.
    Ref<LeaderboardManager> FriendsBoard(int friends)
    {
        // The player's 5 points stay below every friend's score, so with n friends the player is
        // entry n, the last one, and friend f1 with 999 is entry 0. In general fi stands at index
        // i - 1, which the gift tests rely on.
        Submit("me", 5, "Ann");
        for (int i = 1; i <= friends; ++i)
        {
            const std::string id = "f" + std::to_string(i);
            Befriend(id.c_str(), "Fay", id.c_str());
            Submit(id.c_str(), 1000 - i, "Fay", id.c_str());
        }
        Ref<LeaderboardManager> board = StartedBoard();
        board->RequestLoginFacebook();
        EXPECT_TRUE(Answered(board));
        RunFrame();
        return board;
    }
    static int ShownRows(const LeaderboardManager& board) { return RowsShown(board); }
};

SOCIAL_STORES(Leaderboard);

SOCIAL_SCENARIO(Leaderboard, TheBoardHasAPageForEveryTenEntries)
{
    Ref<LeaderboardManager> board = StartedBoard();
    // The added counts build on each other: the board is checked with 0, 10 and then 11 entries,
    // giving 0, 1 and 2 pages. Ten entries must not open an empty second page, and the eleventh
    // has rank 11 in the first row of page 2.
    const struct
    {
        int added;
        int32_t pages;
        int rowsOnLastPage;
        const char* firstRankOnLastPage;
    } cases[] = {{0, 0, 0, ""}, {10, 1, 10, "1"}, {1, 2, 1, "11"}};
    // Runs on across the cases and is not reset, so each new player gets an id of its own and adds
    // an entry instead of replacing a score.
    int players = 0;
    for (const auto& c : cases)
    {
        for (int i = 0; i < c.added; ++i, ++players)
            Submit(("p" + std::to_string(players)).c_str(), 100 + players, "Pat");
        ShowWorld(board);
        EXPECT_EQ(c.pages, board->maxPage) << c.added;
        // For the empty board maxPage - 1 is -1, so the loop does not run and page stays 0.
        while (board->page < board->maxPage - 1)
            board->NextPage();
        RunFrame();
        EXPECT_EQ(c.rowsOnLastPage, ShownRows(*board)) << players << " entries";
        EXPECT_EQ(c.firstRankOnLastPage, LabelText(board->txtIndex[0])) << players << " entries";
        EXPECT_FALSE(IsShown(board->nextButton)) << "the last page has no next button";
        EXPECT_EQ(c.pages > 1, IsShown(board->prevButton)) << players << " entries";
        board->NextPage();
        // A board without pages has no last index; the max turns its -1 into the 0 at which page
        // stays.
        EXPECT_EQ(std::max(0, c.pages - 1), board->page) << "no page past the last";
    }
}

SOCIAL_SCENARIO(Leaderboard, OnlyFriendsRowsOnTheFriendsBoardCarryAGiftButton)
{
    Ref<LeaderboardManager> board = FriendsBoard(2);
    // Friends f1 and f2 take rows 0 and 1, the player row 2.
    ASSERT_EQ(3, SocialHelper::topFriend->Count());
    EXPECT_EQ("Fay f1", LabelText(board->txtName[0]));
    EXPECT_EQ("999", LabelText(board->txtScore[0]));
    EXPECT_EQ("3", LabelText(board->txtIndex[2]));
    EXPECT_TRUE(IsShown(board->giftButton[0]));
    EXPECT_TRUE(IsShown(board->giftButton[1]));
    EXPECT_FALSE(IsShown(board->giftButton[2])) << "the player's own row";

    ShowWorld(board);
    for (int32_t row = 0; row < 3; ++row)
        EXPECT_FALSE(IsShown(board->giftButton[row])) << "world row " << row;
}

SOCIAL_SCENARIO(Leaderboard, AGiftFromTheSecondPageGoesToItsListEntryAndPaysOnce)
{
    Ref<LeaderboardManager> board = FriendsBoard(14);
    ASSERT_EQ(15, SocialHelper::topFriend->Count());
    board->NextPage();
    ASSERT_EQ(1, board->page);
    // The template argument is the row on the page, and the list entry is page * 10 + row. Row 9
    // here means entry 19 of a list of 15, so lastGiftIndex keeps its 0.
    board->SendGift<9>();
    EXPECT_EQ(0, board->lastGiftIndex) << "row 9 of page 2 lies past the 15 entries: nothing is sent";

    const int32_t money = bookstore::DataManager::shopProfile->myMoney;
    board->SendGift<3>();
    // Row 3 of page index 1 is entry 1 * 10 + 3 = 13, which is friend f14.
    EXPECT_EQ(13, board->lastGiftIndex);
    // The row changes at once, before any answer: the text replaces the button, so the same gift
    // can't be tapped twice while it is pending.
    EXPECT_EQ("waiting", StatusText(*board, 3));
    EXPECT_FALSE(IsShown(board->giftButton[3]));
    ASSERT_TRUE(FramesUntil([&] { return StatusText(*board, 3) != "waiting"; }));
    EXPECT_EQ("sent", StatusText(*board, 3));
    EXPECT_EQ(money + LeaderboardManager::kGiftReward, bookstore::DataManager::shopProfile->myMoney);
    EXPECT_EQ(std::to_string(money + LeaderboardManager::kGiftReward), SavedShopValue("myMoney"))
        << "the reward is saved at once";
    EXPECT_TRUE(IsShown(board->dialogPanel));
    EXPECT_FALSE(IsShown(board->diamondArrow[3]));
    board->ClickButton(board->dialogButton);
    EXPECT_FALSE(IsShown(board->dialogPanel));

    // The same friend again, before the delay has passed: refused.
    ASSERT_EQ("f14", ostrac::Utf8((*SocialHelper::topFriend)[13]->id));
    board->SendGift<3>();
    ASSERT_TRUE(FramesUntil([&] { return StatusText(*board, 3) != "waiting"; }));
    // The refusal shows the time left of an hour as minutes and seconds. It reads 60:00 when no
    // second has been counted off yet and 59:50 to 59:59 up to ten seconds later, so a slow run
    // still matches.
    EXPECT_TRUE(std::regex_match(StatusText(*board, 3), std::regex("(59:5[0-9])|(60:00)"))) << StatusText(*board, 3);
    EXPECT_EQ(money + LeaderboardManager::kGiftReward, bookstore::DataManager::shopProfile->myMoney);
}

SOCIAL_SCENARIO(Leaderboard, ARefusedGiftShowsItsDelayForTwoSeconds)
{
    Ref<LeaderboardManager> board = FriendsBoard(1);
    board->SendGift<0>();
    ASSERT_TRUE(FramesUntil([&] { return StatusText(*board, 0) == "sent"; }));
    // The answer is handed in directly to choose its delay: 75 seconds are 1 * 60 + 15, shown as
    // 01:15. The callback names no row; the text goes to the row of the gift sent just before, row
    // 0.
    board->SendGiftCallback(false, 75);
    EXPECT_EQ("01:15", StatusText(*board, 0));
    EXPECT_TRUE(IsShown(board->txtTime[0]));
    // Checked at 1.9 and 2.1 seconds, on either side of the two-second limit. Once the time is
    // gone the gift button stays hidden too.
    RunFor(1.9);
    EXPECT_TRUE(IsShown(board->txtTime[0]));
    RunFor(0.2);
    EXPECT_FALSE(IsShown(board->txtTime[0]));
    EXPECT_FALSE(IsShown(board->giftButton[0]));
    EXPECT_FALSE(IsShown(board->diamondArrow[0]));
}

SOCIAL_SCENARIO(Leaderboard, ATabIsIgnoredWhileItsBoardIsShown)
{
    Ref<LeaderboardManager> board = FriendsBoard(1);
    // Loading is read straight after the call, with no frame between, so a request that had been
    // started would still show.
    board->RequestTopFriends();
    EXPECT_FALSE(board->loading);
    ShowWorld(board);
    board->RequestTopPlayer();
    EXPECT_FALSE(board->loading);
    EXPECT_TRUE(board->isGlobal);
}

SOCIAL_SCENARIO(Leaderboard, ABoardArrivingAfterACancelIsNotDrawn)
{
    Submit("p1", 10, "Pat");
    Ref<LeaderboardManager> board = StartedBoard();
    // The opening's own board first (while it loads, a tab asks for
    // nothing), and the friends board, from which the world tab asks.
    ASSERT_TRUE(Answered(board));
    if (board->isGlobal)
    {
        board->RequestTopFriends();
        ASSERT_TRUE(Answered(board));
    }
    RunFrame();
    // Row 0 is remembered as drawn now, because the test has to show that the late answer leaves
    // it untouched.
    const std::string indexBefore = LabelText(board->txtIndex[0]);
    const std::string scoreBefore = LabelText(board->txtScore[0]);
    board->RequestTopPlayer();
    ASSERT_TRUE(board->loading);
    Ref<GameObject> cancel = Create("ButtonCancelLoad");
    board->ClickButton(cancel);
    EXPECT_FALSE(board->loading);
    EXPECT_TRUE(board->canBack);
    EXPECT_FALSE(IsShown(board->panelLoading[0]));
    // The shared list is watched and not the board, whose loading flag already went false with the
    // cancel. The frame after it gives the board its chance to draw the list.
    ASSERT_TRUE(FramesUntil([] { return SocialHelper::topWorld->Count() == 1; }));
    RunFrame();
    // Pat's 10 would head the world list: the late list is dropped.
    EXPECT_EQ(indexBefore, LabelText(board->txtIndex[0]));
    EXPECT_EQ(scoreBefore, LabelText(board->txtScore[0]));
    EXPECT_NE("10", LabelText(board->txtScore[0]));
}

SOCIAL_SCENARIO(Leaderboard, ALoginNotAnsweredInThirtySecondsTimesOut)
{
    SetLoggedIn(false);
    ScriptedNetwork::s_Answer = LoginAnswer::Never;
    Ref<LeaderboardManager> board = StartedBoard();
    // Without the key set beforehand, the check at the end that it is gone would hold even if the
    // time-out deleted nothing.
    MoxelEngine::PlayerPrefs::SetInt(String::Create(kConnected), 1);
    board->RequestLoginFacebook();
    ASSERT_TRUE(board->loading);
    EXPECT_FALSE(board->canBack);
    // At 29 seconds the login must still be pending; 1.5 seconds later it is past the thirty and
    // must have ended.
    RunFor(29.0);
    EXPECT_TRUE(board->loading);
    EXPECT_FALSE(IsShown(board->panelTimeout));
    RunFor(1.5);
    EXPECT_FALSE(board->loading);
    EXPECT_TRUE(board->canBack);
    EXPECT_TRUE(IsShown(board->panelTimeout));
    EXPECT_FALSE(IsShown(board->panelLoading[1]));
    EXPECT_FALSE(MoxelEngine::PlayerPrefs::HasKey(String::Create(kConnected)));
    board->ClickButton(Create("ButtonOkTimeout"));
    EXPECT_FALSE(IsShown(board->panelTimeout));
}

SOCIAL_SCENARIO(Leaderboard, AnEarlierRequestsTimeOutLeavesALaterOneAlone)
{
    SetLoggedIn(false);
    ScriptedNetwork::s_Answer = LoginAnswer::Never;
    Ref<LeaderboardManager> board = StartedBoard();
    board->RequestLoginFacebook();
    // The first login starts at 0 and is cancelled at 20 seconds, the second starts at 25. At 31
    // the first limit has passed while the second login is 6 seconds old; at 56 it is 31 seconds
    // old and its own time-out is due.
    RunFor(20.0);
    board->ClickButton(Create("ButtonCancelLoad"));
    RunFor(5.0);
    board->RequestLoginFacebook();
    RunFor(6.0);
    EXPECT_TRUE(board->loading) << "the first login's 30 seconds are over, not the second's";
    EXPECT_FALSE(IsShown(board->panelTimeout));
    RunFor(25.0);
    EXPECT_TRUE(IsShown(board->panelTimeout));
}

SOCIAL_SCENARIO(Leaderboard, AnAnsweredLoginsTimeOutDoesNothing)
{
    MoxelEngine::PlayerPrefs::SetInt(String::Create(kConnected), 1);
    Ref<LeaderboardManager> board = FriendsBoard(1);
    EXPECT_TRUE(IsShown(board->panelLeaderboard));
    // One second past the limit of the login that FriendsBoard made. Its time-out must find the
    // request answered and leave the panel, the key and the login as they are.
    RunFor(31.0);
    EXPECT_FALSE(IsShown(board->panelTimeout));
    EXPECT_TRUE(MoxelEngine::PlayerPrefs::HasKey(String::Create(kConnected)));
    EXPECT_TRUE(Tollfen::Social::IsLoggedIn());
}

SOCIAL_SCENARIO(Leaderboard, ARefusedLoginGoesBackToTheLoginPanel)
{
    SetLoggedIn(false);
    ScriptedNetwork::s_Answer = LoginAnswer::Refuse;
    Ref<LeaderboardManager> board = StartedBoard();
    board->RequestLoginFacebook();
    // No frame runs between the request and these checks: the refusal is answered within the call
    // itself.
    EXPECT_FALSE(board->loading);
    EXPECT_TRUE(board->canBack);
    EXPECT_TRUE(IsShown(board->panelLogin));
    EXPECT_FALSE(IsShown(board->panelLoading[0]));
    EXPECT_FALSE(MoxelEngine::PlayerPrefs::HasKey(String::Create(kConnected)));
}

SOCIAL_SCENARIO(Leaderboard, WithoutTheNetworkTheLoginIsNotTriedAndAResumeSaysSo)
{
    SetNetworkReachable(false);
    MoxelEngine::PlayerPrefs::SetInt(String::Create(kConnected), 1);
    Ref<LeaderboardManager> board = StartedBoard();
    EXPECT_TRUE(IsShown(board->labelConnection));
    board->RequestLoginFacebook();
    EXPECT_FALSE(board->loading);
    // Counts the logins that reached the scripted network, so zero shows that the request stopped
    // before it and was not merely refused.
    EXPECT_EQ(0, ScriptedNetwork::s_Logins);
}

SOCIAL_SCENARIO(Leaderboard, LeavingWaitsForTheRequestTheTutorialAndTheCurtains)
{
    Ref<LeaderboardManager> board = StartedBoard();
    // The picture is made by the test and starts hidden, so its being shown is the sign that a
    // departure went through.
    board->loadingImg = Create("Loading Picture");
    board->loadingImg->SetActive(false);
    board->loading = true;
    board->StartCoroutine(board->LoadMenu());
    bookstore::TutorialManager::isShowTutorial = true;
    // Loading is cleared before the second attempt, so the tutorial alone can hold LoadInbox back,
    // just as the request alone held LoadMenu. Each condition is tested by itself.
    board->loading = false;
    board->StartCoroutine(board->LoadInbox());
    RunFor(1.0);
    EXPECT_FALSE(IsShown(board->loadingImg)) << "neither left during a request or a tutorial";
    bookstore::TutorialManager::isShowTutorial = false;
    board->StartCoroutine(board->LoadMenu());
    // Going back is blocked as soon as the coroutine starts, before a frame has run; the loading
    // picture is expected within the 0.8 seconds that follow.
    EXPECT_FALSE(board->canBack) << "the curtains close";
    RunFor(0.2);
    RunFor(0.6);
    EXPECT_TRUE(IsShown(board->loadingImg));
}

// The graph on a loopback server: f1 has a picture, f2 is a silhouette, f3's
// answer fails and f4's is not JSON; only f1's row gets its own picture.
SOCIAL_SCENARIO(Leaderboard, ProfilePicturesComeFromTheGraphAndEverythingElseKeepsTheDefault)
{
    LoopbackHTTPServer graph;
    // Two by two pixels of four bytes each make the 16 bytes.
    const std::vector<uint8_t> png = EncodePNG(2, 2, std::vector<uint8_t>(16, 200));
    graph.SetPage("/f1/picture?redirect=false", {200, "application/json", R"({"data": {"is_silhouette": false}})"});
    graph.SetPage("/f1/picture?type=square", {200, "image/png", std::string(png.begin(), png.end())});
    graph.SetPage("/f2/picture?redirect=false", {200, "application/json", R"({"data": {"is_silhouette": true}})"});
    graph.SetPage("/f3/picture?redirect=false", {500, "text/plain", "down"});
    graph.SetPage("/f4/picture?redirect=false", {200, "text/html", "<html>nope</html>"});
    graph.SetPage("/me/picture?redirect=false", {200, "application/json", R"({"data": {"is_silhouette": false}})"});
    graph.SetPage("/me/picture?type=square", {200, "image/png", "not an image"});
    // Set before the board is made, because its picture fetches start along with the friends list.
    setenv("PELLMORA_SOCIAL_GRAPH_URL", graph.URL("").c_str(), 1);
    Ref<LeaderboardManager> board = FriendsBoard(4);
    ASSERT_EQ(5, board->profileImgs->Count());
    // The player's picture is the last fetched; it is no image.
    ASSERT_TRUE(FramesUntil([&] { return graph.RequestCount() == 7; }));
    // The count rises when a request arrives, so the last answer still needs time to be received
    // and turned down.
    RunFor(0.5);
    unsetenv("PELLMORA_SOCIAL_GRAPH_URL");
    for (int32_t i = 0; i < 5; ++i)
    {
        const std::string id = ostrac::Utf8((*SocialHelper::topFriend)[i]->id);
        // Compares the references and not the pixels: an entry without a picture of its own holds
        // the very default image object.
        const bool own = (*board->profileImgs)[i].Get() != board->defaultImg.Get();
        EXPECT_EQ(id == "f1", own) << id;
    }
}

SOCIAL_SCENARIO(Leaderboard, AFetchForAnEarlierBoardWritesNothingIntoTheNextOne)
{
    LoopbackHTTPServer graph;
    // The last argument holds the answer back until Release below, which keeps the fetch half done
    // while the board changes.
    LoopbackHTTPServer::Page held(200, "application/json", R"({"data": {"is_silhouette": false}})", true);
    graph.SetPage("/f1/picture?redirect=false", held);
    const std::vector<uint8_t> png = EncodePNG(2, 2, std::vector<uint8_t>(16, 90));
    graph.SetPage("/f1/picture?type=square", {200, "image/png", std::string(png.begin(), png.end())});
    setenv("PELLMORA_SOCIAL_GRAPH_URL", graph.URL("").c_str(), 1);
    Ref<LeaderboardManager> board = FriendsBoard(1);
    ASSERT_TRUE(FramesUntil([&] { return graph.RequestCount() == 1; }));
    // Cleared before the world board is asked for, so that board's own fetches are not pointed at
    // this server and don't add to the count checked at the end.
    unsetenv("PELLMORA_SOCIAL_GRAPH_URL");
    ShowWorld(board);
    graph.Release();
    // Gives the released answer time to arrive and be acted on. Without these frames the checks
    // would pass before the stale fetch could do anything.
    for (int frame = 0; frame < 20; ++frame)
        RunFrame();
    // A usable picture for f1 was ready on the server, so a fetch that carried on would leave an
    // image other than the default in one of these entries.
    for (int32_t i = 0; i < board->profileImgs->Count(); ++i)
        EXPECT_EQ(board->defaultImg.Get(), (*board->profileImgs)[i].Get()) << "world entry " << i;
    EXPECT_EQ(1, graph.RequestCount()) << "the stale fetch stopped before the picture";
}
}  // namespace
