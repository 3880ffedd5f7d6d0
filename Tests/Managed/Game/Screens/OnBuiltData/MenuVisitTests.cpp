// Menu visits on the built data: which popup a visit opens once its
// curtains have opened, and how the popups' answers change what later
// visits open.
#include <gtest/gtest.h>

#include "Managed/Engine/PlayerPrefs.h"
#include "Managed/Game/Screens/PopUpManager.h"
#include "Tests/Managed/Game/Screens/OnBuiltData/MenuScreenFixture.h"
#include "Tests/Support/StartupTestSupport.h"

namespace
{
using bookstore::PopUpManager;
using menutest::First;
using menutest::MakeMenu;
using menutest::MenuScreen;
using menutest::OnBuiltData;
using MoxelEngine::GameObject;
using MoxelEngine::PlayerPrefs;
using ostrac::Ref;
using ostrac::String;

using MenuVisits = StartupTest;

// Outside the popup indexes 0 to 3, so it cannot be taken for one of them.
constexpr int kNoPopUp = -1;
// The curtains open for 1.5 s before the popup is chosen.
constexpr int kOpeningFrames = 80;

// One visit: a new menu, its curtains opened; the popup it shows.
int Visit()
{
    // Start is not called here: the first frame starts the menu, as in the game.
    MenuScreen screen = MakeMenu();
    // 80 frames of a fiftieth of a second are 1.6 s, just past the 1.5 s opening.
    menutest::RunFrames(kOpeningFrames);
    int shown = kNoPopUp;
    // Goes on after the first match, so a second popup showing at the same time is caught.
    for (int popUp = 0; popUp < 4; ++popUp)
    {
        if (screen.menu->cheerPopUpMenu[popUp]->activeSelf())
        {
            EXPECT_EQ(kNoPopUp, shown) << "two popups at once";
            shown = popUp;
        }
    }
    MoxelEngine::Object::Destroy(screen.root);
    // Gives the destroyed menu a frame to go before the next visit makes its own.
    menutest::RunFrames(1);
    return shown;
}

TEST_F(MenuVisits, AVisitOpensThePopupItsCountersAndFlagsCallFor)
{
    OnBuiltData("popups", [] {
        const struct
        {
            // The review and login counters go up on each visit, even when no popup may open, and
            // -1 stays -1. In the second row the review goes from 4 to 5 and opens, the login
            // still counts from 5 to 6, and the cheer flag stays 1 because the cheer-up was not
            // shown. In the third row the cheer-up wins over a login already past its third visit,
            // and its flag drops to 0.
            const char* what;
            int tutorialMenu, rate, cheer, login;
            bool connected;
            int popUp, rateAfter, cheerAfter, loginAfter;
        } kCases[] = {
            {"no popup before the tutorial is done", 0, 4, 1, 5, false, kNoPopUp, 5, 1, 6},
            {"the review on its fifth visit, over the cheer-up", 1, 4, 1, 5, false, 3, 5, 1, 6},
            {"the cheer-up once", 1, 0, 1, 5, false, 0, 1, 0, 6},
            {"the login from the third counted visit", 1, -1, 0, 2, false, 1, -1, 0, 3},
            {"no login on the second", 1, -1, 0, 1, false, kNoPopUp, -1, 0, 2},
            {"no login once connected", 1, -1, 0, 5, true, kNoPopUp, -1, 0, 6},
            {"never again stays never", 1, -1, 0, -1, false, kNoPopUp, -1, 0, -1},
        };
        for (const auto& c : kCases)
        {
            First().TutorialMenu = c.tutorialMenu;
            First().ShowRateThis = c.rate;
            First().ShowCheerPopUp = c.cheer;
            First().ShowCheerLogin = c.login;
            // The preference lies outside the profile fields set above, so it is written or
            // deleted for each row. Left over from the connected row, it would hide the login in
            // the last row, where -1 alone has to do that.
            if (c.connected)
                PlayerPrefs::SetInt(String::Create("FacebookConnected"), 1);
            else
                PlayerPrefs::DeleteKey(String::Create("FacebookConnected"));
            EXPECT_EQ(c.popUp, Visit()) << c.what;
            EXPECT_EQ(c.rateAfter, First().ShowRateThis) << c.what;
            EXPECT_EQ(c.cheerAfter, First().ShowCheerPopUp) << c.what;
            EXPECT_EQ(c.loginAfter, First().ShowCheerLogin) << c.what;
        }
    });
}

Ref<PopUpManager> PopUpOn(const Ref<GameObject>& panel)
{
    // The text fields are set after the component is added. A caller that wants them in place when
    // the popup is enabled must pass an inactive panel and activate it afterwards.
    Ref<PopUpManager> popUp = panel->AddComponent<PopUpManager>();
    popUp->dialogID = String::Create("ComingSoon");
    popUp->dialog = menutest::Made("PopUp Text")->AddComponent<toolkit::UILabel>();
    return popUp;
}

TEST_F(MenuVisits, PostponingTheReviewBringsItBackOnTheFifthVisitAndAcceptingStopsIt)
{
    OnBuiltData("review", [] {
        First().TutorialMenu = 1;
        First().ShowCheerPopUp = 0;
        First().ShowCheerLogin = -1;
        First().ShowRateThis = 4;
        ASSERT_EQ(3, Visit());
        // Visit has already destroyed its menu, so the answer is given on a panel of its own. The
        // profile is what carries it to the next visits.
        PopUpOn(menutest::Made("Review"))->CancelRateThis();
        EXPECT_EQ(0, First().ShowRateThis);
        // From 0 the four visits count 1 to 4 and show nothing; the next reaches 5 and opens the
        // review.
        for (int visit = 1; visit <= 4; ++visit)
            EXPECT_EQ(kNoPopUp, Visit()) << visit;
        EXPECT_EQ(3, Visit()) << "the fifth visit after postponing";
        PopUpOn(menutest::Made("Review"))->GoToRateThis();
        EXPECT_EQ(-1, First().ShowRateThis);
        // Six visits go past the fifth, so a counter that had started again from 0 would show
        // itself.
        for (int visit = 1; visit <= 6; ++visit)
            EXPECT_EQ(kNoPopUp, Visit()) << visit;
    });
}

TEST_F(MenuVisits, ClosingTheLoginPromptRestartsItsCountAndChoosingTheSocialScreenStopsIt)
{
    OnBuiltData("login", [] {
        PlayerPrefs::DeleteKey(String::Create("FacebookConnected"));
        First().TutorialMenu = 1;
        // The cheer-up and the review are both switched off, as either would open ahead of the
        // login or hide what its counter does.
        First().ShowCheerPopUp = 0;
        First().ShowRateThis = -1;
        // The visit counts from 2 to 3, the first value that opens the login.
        First().ShowCheerLogin = 2;
        ASSERT_EQ(1, Visit());
        PopUpOn(menutest::Made("Login"))->ClickCloseLogin();
        EXPECT_EQ(0, First().ShowCheerLogin);
        // Closing set the counter to 0, so these two visits count 1 and 2, and the one after them
        // reaches 3.
        EXPECT_EQ(kNoPopUp, Visit());
        EXPECT_EQ(kNoPopUp, Visit());
        EXPECT_EQ(1, Visit()) << "the third visit after closing";

        // Choosing the social screen from the menu's prompt.
        MenuScreen screen = MakeMenu();
        // Visit cannot be used here, as it destroys its menu and GoToSocial needs a living one to
        // act on.
        menutest::RunFrames(kOpeningFrames);
        const Ref<GameObject> prompt = screen.menu->cheerPopUpMenu[1];
        ASSERT_TRUE(prompt->activeSelf());
        PopUpOn(prompt)->GoToSocial();
        EXPECT_EQ(-1, First().ShowCheerLogin);
        // With a menu to act on, the prompt is moved out of sight and stays active. Where there is
        // none, as in the last test, the panel is deactivated instead.
        EXPECT_TRUE(prompt->activeSelf());
        EXPECT_EQ(bookstore::kHiddenPanelY, prompt->transform()->localPosition().y);
        EXPECT_TRUE(screen.menu->screenFilter->activeSelf()) << "the curtains close";
        EXPECT_FALSE(screen.menu->CanGoBack());
    });
}

TEST_F(MenuVisits, APopUpShowsItsTextAndCountsAsShowingWhileEnabled)
{
    OnBuiltData("showing", [] {
        const Ref<GameObject> panel = menutest::Made("PopUp", false);
        const Ref<PopUpManager> popUp = PopUpOn(panel);
        // The panel was made inactive, so the popup is first enabled here, with its text id and
        // label already set. That is the moment it fills the label and counts as showing.
        panel->SetActive(true);
        EXPECT_TRUE(PopUpManager::isShowing);
        EXPECT_FALSE(menutest::TextOf(popUp->dialog).empty());
        popUp->ClickClose();
        EXPECT_FALSE(panel->activeSelf());
        // The flag is static and shared by all popups, so closing has to clear it.
        EXPECT_FALSE(PopUpManager::isShowing);
    });
}

// A popup placed where the screen it leads to has no behaviour only hides.
TEST_F(MenuVisits, APopUpWithoutTheScreenItLeadsToOnlyHides)
{
    OnBuiltData("elsewhere", [] {
        // GoToSocial sets this to -1 when it reaches a menu. Finding 4 at the end shows that an
        // answer that led nowhere did not stop the login prompt.
        First().ShowCheerLogin = 4;
        for (void (PopUpManager::*answer)() :
             {&PopUpManager::GoToShop, &PopUpManager::GoToSocial, &PopUpManager::GoToInApp})
        {
            // Each answer hides its panel, so the next one gets a new, active panel; otherwise the
            // check would pass without the answer doing anything.
            const Ref<GameObject> panel = menutest::Made("PopUp");
            ((*PopUpOn(panel)).*answer)();
            EXPECT_FALSE(panel->activeSelf());
        }
        EXPECT_EQ(4, First().ShowCheerLogin);
    });
}
}  // namespace
