// The tutorials on the built data's text tables and template profiles: the
// pages and their lines, the groups of controls they hide and show, the
// reward, replays and leaving early.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Managed/Engine/AudioSource.h"
#include "Managed/Game/Data/DataManager.h"
#include "Managed/Game/Data/TextManager.h"
#include "Managed/Game/Screens/TutorialManager.h"
#include "Managed/Game/SoundManager.h"
#include "Tests/Managed/Game/Screens/OnBuiltData/MenuScreenFixture.h"
#include "Tests/Support/StartupTestSupport.h"

namespace
{
using bookstore::DataManager;
using bookstore::TutorialManager;
using bookstore::TutorialMode;
using menutest::First;
using menutest::Made;
using menutest::OnBuiltData;
using menutest::TextOf;
using MoxelEngine::GameObject;
using ostrac::Ref;
using ostrac::String;

using Tutorials = StartupTest;

// Calls make once for each element, so the items are separate objects and changing one leaves the
// others alone. T has to be named by the caller, while Make is deduced.
template <class T, class Make>
ostrac::Array<Ref<T>> Several(int32_t count, Make make)
{
    ostrac::Array<Ref<T>> items = ostrac::Array<Ref<T>>::Create(count);
    for (int32_t i = 0; i < count; ++i)
        items[i] = make();
    return items;
}

// Two controls stand for a group, enough to notice when showing it reaches only the first.
ostrac::Array<Ref<GameObject>> Group()
{
    return Several<GameObject>(2, [] { return Made("Control"); });
}

// Fills by hand the fields the tests rely on. The jewel sound and its source are left unset, so a
// test that expects the reward's sound assigns both itself. Adding the component also clears
// isShowTutorial.
Ref<TutorialManager> MakeTutorial()
{
    Ref<TutorialManager> tutorial = Made("Tutorial")->AddComponent<TutorialManager>();
    tutorial->filer = Made("Filter", false);
    const auto panels = [](int32_t count) { return Several<GameObject>(count, [] { return Made("Page", false); }); };
    const auto labels = [](int32_t count) {
        return Several<toolkit::UILabel>(count, [] { return Made("Page Text")->AddComponent<toolkit::UILabel>(); });
    };
    // Arrays count from 0 and pages from 1: page 3 of the menu is panelMenu[2] and writes to
    // labelMenu[2]. Panels and labels of one tutorial must be equally many.
    tutorial->panelMenu = panels(6);
    tutorial->panelShop = panels(9);
    tutorial->panelSocial = panels(6);
    tutorial->labelMenu = labels(6);
    tutorial->labelShop = labels(9);
    tutorial->labelSocial = labels(6);
    tutorial->otherMenuUI_1 = Group();
    tutorial->otherMenuUI_2 = Group();
    tutorial->otherMenuUI_3 = Group();
    tutorial->otherMenuUI_4 = Group();
    tutorial->otherMenuUI_5 = Group();
    tutorial->otherMenuUI_6 = Group();
    tutorial->otherSocialUI_1 = Group();
    tutorial->otherSocialUI_2 = Group();
    tutorial->otherSocialUI_3 = Group();
    tutorial->otherSocialUI_4 = Group();
    tutorial->askExitTutorial = Made("Ask Exit", false);
    tutorial->dialogPanel = Made("Reward", false);
    tutorial->dialogLabel = Made("Reward Text")->AddComponent<toolkit::UILabel>();
    return tutorial;
}

// True only if both controls are active, so a false result means at least one is hidden.
bool Shown(const ostrac::Array<Ref<GameObject>>& group) { return group[0]->activeSelf() && group[1]->activeSelf(); }

// The object is new at each press and carries nothing but the button's name, so the name alone
// tells the manager which page is meant.
void Press(TutorialManager& tutorial, const std::string& button) { tutorial.OnClickNext(Made(button.c_str())); }

// Every line of the menu page, then the page's end.
void FinishMenuPage(TutorialManager& tutorial, int page)
{
    const int lines = tutorial.LineCount();
    for (int line = 0; line < lines; ++line)
        Press(tutorial, "ButtonNextMenu" + std::to_string(page));
}

// The pointers lead into the tutorial's own fields, so the list may be used only while the
// tutorial lives.
const std::vector<const ostrac::Array<Ref<GameObject>>*> MenuGroups(const TutorialManager& tutorial)
{
    return {&tutorial.otherMenuUI_1, &tutorial.otherMenuUI_2, &tutorial.otherMenuUI_3,
            &tutorial.otherMenuUI_4, &tutorial.otherMenuUI_5, &tutorial.otherMenuUI_6};
}

// Runs the tutorial twice on one object: first as new, with the reward, then as a replay without
// it.
TEST_F(Tutorials, TheMenuTutorialWalksItsPagesAndRewardsJewelsOnlyTheFirstTime)
{
    OnBuiltData("menu-tutorial", [] {
        TutorialManager::mode = TutorialMode::Menu;
        // The mark for a finished tutorial and the one for a bonus already given are separate
        // fields; both start at 0 so that the reward is due.
        First().TutorialMenu = 0;
        First().GetBonusMenu = 0;
        const int32_t jewels = DataManager::shopProfile->myJewel;
        const Ref<TutorialManager> tutorial = MakeTutorial();
        // The jewel sound's channel, with the boot scene's music standing in
        // for the sound.
        bookstore::SoundManager::soundOn = true;
        const Ref<GameObject> music = GameObject::Find(String::Create("BGM"));
        ASSERT_TRUE(music);
        tutorial->getJewelSound = music->GetComponent<MoxelEngine::AudioSource>()->clip();
        ASSERT_TRUE(tutorial->getJewelSound);
        tutorial->sfx = Made("SFX")->AddComponent<MoxelEngine::AudioSource>();
        // Update is called directly instead of running frames; it starts the tutorial that mode
        // and the profile's mark ask for.
        tutorial->Update();
        ASSERT_TRUE(TutorialManager::isShowTutorial);
        EXPECT_TRUE(tutorial->filer->activeSelf());
        EXPECT_TRUE(tutorial->panelMenu[0]->activeSelf());
        EXPECT_FALSE(Shown(tutorial->otherMenuUI_1));
        ASSERT_EQ(3, tutorial->LineCount()) << "the built table's first page";
        // Keeps the lines seen so far, so each press can be checked to bring a text different from
        // the one before.
        std::vector<std::string> lines{TextOf(tutorial->labelMenu[0])};
        for (int32_t line = 2; line <= 3; ++line)
        {
            Press(*tutorial, "ButtonNextMenu1");
            EXPECT_TRUE(tutorial->panelMenu[0]->activeSelf()) << "a further line stays on the page";
            EXPECT_EQ(line, tutorial->CurrentLine());
            EXPECT_NE(lines.back(), TextOf(tutorial->labelMenu[0]));
            lines.push_back(TextOf(tutorial->labelMenu[0]));
        }
        EXPECT_EQ(ostrac::Utf8(bookstore::TextManager::GetText(String::Create("TutorialMenu1-3"))), lines.back());
        // The third press on a page of three lines turns it. Page 2 gives back the first group and
        // hides the second.
        Press(*tutorial, "ButtonNextMenu1");
        EXPECT_FALSE(tutorial->panelMenu[0]->activeSelf());
        EXPECT_TRUE(tutorial->panelMenu[1]->activeSelf());
        EXPECT_TRUE(Shown(tutorial->otherMenuUI_1));
        EXPECT_FALSE(Shown(tutorial->otherMenuUI_2));
        // A name that belongs to no page must leave the current page open.
        Press(*tutorial, "Unknown Button");
        EXPECT_TRUE(tutorial->panelMenu[1]->activeSelf());
        // Pages 2 to 5 are finished in turn, which leaves page 6, at index 5, open.
        for (int page = 2; page <= 5; ++page)
            FinishMenuPage(*tutorial, page);
        ASSERT_TRUE(tutorial->panelMenu[5]->activeSelf());
        ASSERT_EQ(1, tutorial->LineCount()) << "the built table's last page";
        Press(*tutorial, "ButtonNextMenu6");
        EXPECT_FALSE(TutorialManager::isShowTutorial) << "its one line ends the tutorial";
        EXPECT_FALSE(tutorial->filer->activeSelf());
        EXPECT_EQ(1, First().TutorialMenu);
        EXPECT_EQ(1, First().GetBonusMenu);
        EXPECT_EQ(jewels + TutorialManager::kRewardJewels, DataManager::shopProfile->myJewel);
        EXPECT_TRUE(tutorial->dialogPanel->activeSelf());
        EXPECT_EQ(ostrac::Utf8(bookstore::TextManager::GetText(String::Create("GetJewelFromTutorial"))),
                  TextOf(tutorial->dialogLabel));
        EXPECT_EQ(tutorial->getJewelSound.Get(), tutorial->sfx->clip().Get()) << "the reward's sound";
        for (const auto* group : MenuGroups(*tutorial))
            EXPECT_TRUE(Shown(*group));

        // The replay after the title's reset gives nothing.
        tutorial->dialogPanel->SetActive(false);
        // Without this the clip from the first pass would still be on the source and look like a
        // sound played by the replay.
        tutorial->sfx->set_clip(nullptr);
        // The first pass left the mark at 1; 2 asks for a replay, and the Update below can start
        // it because the showing flag is clear again.
        First().TutorialMenu = 2;
        tutorial->Update();
        ASSERT_TRUE(TutorialManager::isShowTutorial);
        for (int page = 1; page <= 6; ++page)
            FinishMenuPage(*tutorial, page);
        // The reward is still counted once, on top of the amount read before the first pass.
        EXPECT_EQ(jewels + TutorialManager::kRewardJewels, DataManager::shopProfile->myJewel);
        EXPECT_FALSE(tutorial->dialogPanel->activeSelf());
        EXPECT_FALSE(tutorial->sfx->clip()) << "no sound without a reward";
        EXPECT_EQ(1, First().TutorialMenu);
    });
}

// Asking to leave only opens the question: No returns to the tutorial, and Yes ends it and marks
// it done, although pages were left unread.
TEST_F(Tutorials, LeavingTheMenuTutorialOnPageThreeShowsEveryGroupAgainWithoutReward)
{
    OnBuiltData("menu-leave", [] {
        TutorialManager::mode = TutorialMode::Menu;
        First().TutorialMenu = 0;
        const int32_t jewels = DataManager::shopProfile->myJewel;
        const Ref<TutorialManager> tutorial = MakeTutorial();
        tutorial->Update();
        FinishMenuPage(*tutorial, 1);
        FinishMenuPage(*tutorial, 2);
        // Page 3 hides the third group. It has to be hidden here, or finding every group shown at
        // the end would prove nothing.
        ASSERT_FALSE(Shown(tutorial->otherMenuUI_3));
        tutorial->OnClose(Made("ButtonCloseMenu"));
        EXPECT_TRUE(tutorial->askExitTutorial->activeSelf());
        tutorial->ClickConfirm(Made("ButtonNo"));
        EXPECT_FALSE(tutorial->askExitTutorial->activeSelf());
        EXPECT_TRUE(TutorialManager::isShowTutorial);
        tutorial->OnClose(Made("ButtonCloseMenu"));
        tutorial->ClickConfirm(Made("ButtonYes"));
        EXPECT_FALSE(TutorialManager::isShowTutorial);
        EXPECT_FALSE(tutorial->filer->activeSelf());
        EXPECT_FALSE(tutorial->panelMenu[2]->activeSelf());
        EXPECT_EQ(1, First().TutorialMenu);
        EXPECT_EQ(jewels, DataManager::shopProfile->myJewel);
        for (const auto* group : MenuGroups(*tutorial))
            EXPECT_TRUE(Shown(*group));
    });
}

// One tutorial object serves both modes in turn; the second can start because leaving the first
// cleared the showing flag.
TEST_F(Tutorials, ReplaysSkipTheShopsPurchaseAndTheSocialLogin)
{
    OnBuiltData("replays", [] {
        const Ref<TutorialManager> tutorial = MakeTutorial();
        TutorialManager::mode = TutorialMode::Shop;
        First().TutorialShop = 2;
        tutorial->Update();
        ASSERT_TRUE(tutorial->panelShop[0]->activeSelf());
        // Pages 1 and 2 have two lines each, so the second press on each button turns the page. On
        // a replay the fourth press goes from page 2 to page 7, index 6, past pages 3 to 6.
        for (const char* button : {"ButtonNextShop1", "ButtonNextShop1", "ButtonNextShop2", "ButtonNextShop2"})
            Press(*tutorial, button);
        EXPECT_TRUE(tutorial->panelShop[6]->activeSelf()) << "page 7 follows page 2";
        EXPECT_FALSE(tutorial->panelShop[2]->activeSelf());
        tutorial->OnClose(Made("ButtonCloseShop"));
        tutorial->ClickConfirm(Made("ButtonYes"));
        // Leaving a replay early also turns its 2 back into 1, so it does not start again by
        // itself.
        EXPECT_EQ(1, First().TutorialShop);
        EXPECT_FALSE(TutorialManager::isShowTutorial);
        for (int32_t page = 0; page < 9; ++page)
            EXPECT_FALSE(tutorial->panelShop[page]->activeSelf()) << page;

        TutorialManager::mode = TutorialMode::Social;
        First().TutorialSocial = 2;
        tutorial->Update();
        ASSERT_TRUE(tutorial->panelSocial[0]->activeSelf());
        EXPECT_FALSE(Shown(tutorial->otherSocialUI_1));
        Press(*tutorial, "ButtonNextSocial1");
        // The second press ends the two lines of page 1 and skips pages 2 and 3. The groups follow
        // the page reached: the first is shown again and the fourth, not the second, is hidden.
        Press(*tutorial, "ButtonNextSocial1");
        EXPECT_TRUE(tutorial->panelSocial[3]->activeSelf()) << "page 4 follows page 1";
        EXPECT_FALSE(tutorial->panelSocial[1]->activeSelf());
        EXPECT_TRUE(Shown(tutorial->otherSocialUI_1));
        EXPECT_FALSE(Shown(tutorial->otherSocialUI_4));
    });
}

// At least one line matters to whoever presses through a page: with a count of 0, FinishMenuPage
// would press nothing and the page would stay open.
TEST_F(Tutorials, ALineCountTheTablesDoNotHoldCountsOneLine)
{
    OnBuiltData("counts", [] {
        const Ref<TutorialManager> tutorial = MakeTutorial();
        // Chinese has no captions in this build: every count is empty.
        bookstore::TextManager::currentLang = String::Create("CN");
        // SetDialogText is called directly, so neither a mode nor an Update is needed. This key
        // does have a count in English, which makes the language the reason for the fallback.
        tutorial->SetDialogText(String::Create("TutorialMenu1"), true, tutorial->labelMenu[0]);
        EXPECT_EQ(1, tutorial->LineCount());
        bookstore::TextManager::currentLang = String::Create("EN");
        // Here the language has captions but the key is unknown, the other way to find no count.
        tutorial->SetDialogText(String::Create("NoSuchPage"), true, tutorial->labelMenu[0]);
        EXPECT_EQ(1, tutorial->LineCount());
        // A page the table does know gives its own count, which shows that 1 is only the fallback.
        tutorial->SetDialogText(String::Create("TutorialShop4"), true, tutorial->labelShop[3]);
        EXPECT_EQ(2, tutorial->LineCount());
    });
}

// A failed social login leaves the flag set; the next scene's tutorial
// starts with it clear.
TEST_F(Tutorials, EachTutorialClearsTheShowingFlagWhenItsSceneStarts)
{
    // The flag is static and outlives the objects of a scene. No Update or frame follows, so
    // adding the component must clear it at once.
    OnBuiltData("flag", [] {
        TutorialManager::isShowTutorial = true;
        const Ref<GameObject> holder = Made("Tutorial");
        holder->AddComponent<TutorialManager>();
        EXPECT_FALSE(TutorialManager::isShowTutorial);
    });
}
}  // namespace
