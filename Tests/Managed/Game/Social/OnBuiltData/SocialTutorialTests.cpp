// The social tutorial's login page against the local social services: a
// login the network accepts shows the third page over the friends' scores;
// one it refuses leaves the leaderboard's login panel, takes the filter
// away and keeps the tutorial marked as showing for the leaderboard's
// time-out to end.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "Managed/Game/Data/DataManager.h"
#include "Managed/Game/Screens/TutorialManager.h"
#include "Managed/Game/Social/SocialHelper.h"
#include "Managed/Toolkit/Widgets/UILabel.h"
#include "Tests/Managed/Game/Social/OnBuiltData/SocialScreenFixture.h"

namespace
{
using bookstore::DataManager;
using bookstore::LeaderboardManager;
using bookstore::TutorialManager;
using bookstore::TutorialMode;
using MoxelEngine::GameObject;
using ostrac::Ref;
using ostrac::String;
using socialtest::LoginAnswer;
using socialtest::ScriptedNetwork;

// A null object counts as not showing, and only the object's own switch is read, not those of its
// parents.
bool Showing(const Ref<GameObject>& object) { return object && object->activeSelf(); }

class SocialTutorial : public socialtest::SocialWorld
{
protected:
    // Plain objects start switched off, so one found on was shown by the tutorial. Objects made to
    // carry a component stay on.
    template <class T>
    ostrac::Array<Ref<T>> Several(int32_t count, const char* name)
    {
        ostrac::Array<Ref<T>> items = ostrac::Array<Ref<T>>::Create(count);
        for (int32_t i = 0; i < count; ++i)
        {
            const Ref<GameObject> object = Create(name);
            if constexpr (std::is_same_v<T, GameObject>)
            {
                object->SetActive(false);
                items[i] = object;
            }
            else
            {
                items[i] = object->AddComponent<T>();
            }
        }
        return items;
    }

    // The board and, beside it, the social tutorial on its login page.
    Ref<TutorialManager> OnTheLoginPage(LoginAnswer answer)
    {
        // Logged out before the board exists, so the board starts without a login and the tutorial
        // has one to ask for.
        SetLoggedIn(false);
        ScriptedNetwork::s_Answer = answer;
        // The player with 5 points and the befriended Fay with 900 are the two entries the
        // accepted login is expected to find.
        Submit("me", 5, "Ann");
        Befriend("f1", "Fay", "One");
        Submit("f1", 900, "Fay", "One");
        m_Board = MakeBoard();
        // The board's curtains open and its scene start sets the social mode.
        RunFor(3.0);
        EXPECT_EQ(TutorialMode::Social, TutorialManager::mode);
        (*DataManager::player->profile)[0]->TutorialSocial = 0;
        Ref<TutorialManager> tutorial = Create("Tutorial")->AddComponent<TutorialManager>();
        tutorial->filer = Create("Filter");
        // Off at the start, like the pages, so its later state comes from the tutorial.
        tutorial->filer->SetActive(false);
        tutorial->panelSocial = Several<GameObject>(6, "Page");
        tutorial->labelSocial = Several<toolkit::UILabel>(6, "Page Text");
        tutorial->otherSocialUI_1 = Several<GameObject>(1, "Control");
        tutorial->otherSocialUI_2 = Several<GameObject>(1, "Control");
        tutorial->otherSocialUI_3 = Several<GameObject>(1, "Control");
        tutorial->otherSocialUI_4 = Several<GameObject>(1, "Control");
        // Called by hand so the tutorial starts at once, without a frame that would also move the
        // board.
        tutorial->Update();
        EXPECT_TRUE(TutorialManager::isShowTutorial);
        for (int32_t page = 1; page <= 2; ++page)
        {
            const std::string button = (page == 2 ? "FrameSocial" : "ButtonNextSocial") + std::to_string(page);
            // The line count is read once, when a page's clicks begin: a page of three lines gets
            // three clicks, even if the count changes on the way. The clicked object carries
            // nothing but its name, ButtonNextSocial1 and then FrameSocial2.
            for (int32_t line = tutorial->LineCount(); line > 0; --line)
                tutorial->OnClickNext(Create(button.c_str()));
        }
        return tutorial;
    }

    // Kept so the scenarios can look at the board's panels after the login.
    Ref<LeaderboardManager> m_Board;
};

SOCIAL_STORES(SocialTutorial);

SOCIAL_SCENARIO(SocialTutorial, AnAcceptedLoginShowsTheThirdPageOverTheFriendsScores)
{
    const Ref<TutorialManager> tutorial = OnTheLoginPage(LoginAnswer::Accept);
    // Waits on the page itself instead of a fixed time, as the friends' scores come through the
    // backend. Indexes start at 0, so 2 is the third page and 1 the login page.
    ASSERT_TRUE(FramesUntil([&] { return Showing(tutorial->panelSocial[2]); }));
    EXPECT_FALSE(Showing(tutorial->panelSocial[1])) << "the login page is done";
    EXPECT_TRUE(Showing(tutorial->panelSocial[2]));
    EXPECT_TRUE(TutorialManager::isShowTutorial);
    EXPECT_TRUE(Showing(m_Board->panelLeaderboard));
    ASSERT_TRUE(bookstore::SocialHelper::topFriend);
    EXPECT_EQ(2, bookstore::SocialHelper::topFriend->Count()) << "the player and the friend";
}

SOCIAL_SCENARIO(SocialTutorial, ARefusedLoginLeavesTheLoginPanelWithoutTheFilterAndTheTutorialShowing)
{
    const Ref<TutorialManager> tutorial = OnTheLoginPage(LoginAnswer::Refuse);
    // Ten frames of a tenth of a second. A fixed run fits here because the pages are expected to
    // stay hidden, which leaves no change to wait for.
    RunFor(1.0);
    EXPECT_TRUE(Showing(m_Board->panelLogin));
    EXPECT_FALSE(Showing(tutorial->filer));
    // All six pages are checked, so neither the login page nor the third may remain; the message
    // counts them from 1.
    for (int32_t page = 0; page < 6; ++page)
        EXPECT_FALSE(Showing(tutorial->panelSocial[page])) << page + 1;
    EXPECT_TRUE(TutorialManager::isShowTutorial) << "the leaderboard's time-out ends it";
}
}  // namespace
