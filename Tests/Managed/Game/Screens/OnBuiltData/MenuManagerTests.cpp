// The level-select menu on the built data and its template profiles, and
// on hand-made profiles for what a save document may hold.
#include <gtest/gtest.h>

#include <string>

#include "Managed/Engine/PlayerPrefs.h"
#include "Managed/Game/Data/TextManager.h"
#include "Managed/Game/LevelPlay/GameManager.h"
#include "Managed/Game/Screens/TutorialManager.h"
#include "Tests/Managed/Game/Screens/OnBuiltData/MenuScreenFixture.h"
#include "Tests/Support/StartupTestSupport.h"

namespace
{
using bookstore::DataManager;
using bookstore::Level;
using bookstore::MenuManager;
using menutest::First;
using menutest::MakeMenu;
using menutest::MenuScreen;
using menutest::OnBuiltData;
using menutest::TextOf;
using MoxelEngine::GameObject;
using MoxelEngine::PlayerPrefs;
using ostrac::Ref;
using ostrac::String;

using MenuOnBuiltData = StartupTest;

Ref<String> Str(const char* text) { return String::Create(text); }

float X(const Ref<GameObject>& object) { return object->transform()->localPosition().x; }
float Y(const Ref<GameObject>& object) { return object->transform()->localPosition().y; }

// SelectedLevel gets a new object that carries just the button's name. The colliders MakeMenu puts
// in levelSelection are all called "Level Button", so they could not tell one level from another.
void Choose(MenuManager& menu, const char* buttonName) { menu.SelectedLevel(menutest::Made(buttonName)); }

TEST_F(MenuOnBuiltData, AFreshProfileEnablesOnlyTheTemplatesUnlockedLevelsAndSumsTheirStars)
{
    // What to expect is worked out from the loaded profile, not written down, so a change to the
    // template's stars does not break the sum.
    OnBuiltData("fresh", [] {
        int32_t stars = 0;
        // Starts all false: a level the profile does not list is expected to be locked.
        bool unlocked[MenuManager::kLevelCount] = {};
        for (int32_t i = 0; i < DataManager::levelProfile->levelList->Count(); ++i)
        {
            const Ref<Level> level = (*DataManager::levelProfile->levelList)[i];
            stars += level->Star;
            // Level numbers count from 1 and the array from 0. The range check keeps the index
            // inside the array, and the stars are added before it, so a level without a button
            // still counts.
            if (level->Name >= 1 && level->Name <= MenuManager::kLevelCount)
                unlocked[level->Name - 1] = level->Unlock->Equals("true");
        }
        MenuScreen screen = MakeMenu();
        screen.menu->Start();
        EXPECT_EQ(stars, screen.menu->TotalStars());
        for (int32_t level = 1; level <= MenuManager::kLevelCount; ++level)
        {
            // MakeMenu leaves each collider disabled and each lock showing, so an enabled button
            // or a hidden lock here is the work of Start.
            EXPECT_EQ(unlocked[level - 1], screen.menu->levelSelection[level - 1]->enabled()) << "level " << level;
            EXPECT_EQ(!unlocked[level - 1], screen.menu->lockImg[level - 1]->activeSelf()) << "level " << level;
        }
        // Pins both states in the template. If all levels were locked or all unlocked, the loop
        // above would not tell a menu that reads the profile from one that treats every level
        // alike.
        EXPECT_TRUE(unlocked[0]);
        EXPECT_FALSE(unlocked[1]);
    });
}

// A save document is outside input: level numbers outside the buttons are
// counted for the stars and show nothing.
TEST_F(MenuOnBuiltData, ProfileLevelsNamedOutsideTheButtonsAreSkippedButCountTheirStars)
{
    OnBuiltData("outside", [] {
        DataManager::levelProfile->levelList->Clear();
        // Each level is unlocked with one star, so the total is 4. Taken as an index, the names
        // less one would be -1, -5, 35 and 1, and just the last of these has a button.
        for (const int32_t name : {0, -4, 36, 2})
            DataManager::levelProfile->levelList->Add(ostrac::New<Level>(name, 10, 1, Str("true")).Get());
        MenuScreen screen = MakeMenu();
        screen.menu->Start();
        EXPECT_EQ(4, screen.menu->TotalStars());
        for (int32_t level = 1; level <= MenuManager::kLevelCount; ++level)
            EXPECT_EQ(level == 2, screen.menu->levelSelection[level - 1]->enabled()) << "level " << level;
    });
}

TEST_F(MenuOnBuiltData, LevelUpReachesEveryLevelWhoseExperienceIsMetAndSumsItsBonuses)
{
    OnBuiltData("levelup", [] {
        // The template's character levels after the starting one (id 1 at
        // 50, no bonus): 200 Solve, 450 Serve, 800 Money, 1250 Speed, 1800
        // Solve, each adding 1.
        const struct
        {
            // The thresholds are inclusive: 199 gives nothing and 200 gives level 2. At 800 three
            // rows are met, so the level is 4, the next threshold 1250, and Solve, Serve and Money
            // are 1 each while Speed is still 0. The starting row is not granted here: 199 is past
            // its 50, yet the level stays 0.
            int32_t happy, level, nextExp, speed, solve, serve, money;
        } kCases[] = {
            {0, 0, 200, 0, 0, 0, 0},     {199, 0, 200, 0, 0, 0, 0}, {200, 2, 450, 0, 1, 0, 0},
            {449, 2, 450, 0, 1, 0, 0},   {450, 3, 800, 0, 1, 1, 0}, {800, 4, 1250, 0, 1, 1, 1},
            {1250, 5, 1800, 1, 1, 1, 1},
        };
        MenuScreen screen = MakeMenu();
        for (const auto& c : kCases)
        {
            // Just the level is put back between cases. The bonuses keep the last case's values,
            // so LevelUp has to work the sums out anew: if it added to them, Solve would be 2 at
            // 449 after being 1 at 200.
            First().Level = 0;
            DataManager::shopProfile->myHappy = c.happy;
            screen.menu->LevelUp();
            EXPECT_EQ(c.level, First().Level) << c.happy;
            // The default of -1 is no threshold, so a key that was not written fails the check.
            EXPECT_EQ(c.nextExp, PlayerPrefs::GetInt(Str("LevelEXP"), -1)) << c.happy;
            EXPECT_EQ(c.speed, First().LevelSpeed) << c.happy;
            EXPECT_EQ(c.solve, First().LevelSolve) << c.happy;
            EXPECT_EQ(c.serve, First().LevelServe) << c.happy;
            EXPECT_EQ(c.money, First().LevelMoney) << c.happy;
        }
    });
}

TEST_F(MenuOnBuiltData, PagesShowTheirArrowsAndTheLockedChapterPopupOnlyOnPagesOneToSix)
{
    OnBuiltData("pages", [] {
        // A fresh profile has no stars; the template's second week asks 12.
        for (const int32_t page : {0, 1, 6, 7})
        {
            // The page is saved before the menu is made: this test turns no pages, so the
            // preference is what tells the menu where to open.
            PlayerPrefs::SetInt(Str("Page"), page);
            MenuScreen screen = MakeMenu();
            screen.menu->Start();
            screen.menu->Update();
            // Pages lie 1000 units apart, so page 6 puts the strip at -6000. No frame has run, so
            // the strip must open in place and not slide there as it does after an arrow.
            EXPECT_FLOAT_EQ(-1000.0f * static_cast<float>(page), X(screen.menu->panelLevel)) << page;
            EXPECT_EQ(page > 0, screen.menu->buttonLeft->activeSelf()) << page;
            EXPECT_EQ(page < 7, screen.menu->buttonRight->activeSelf()) << page;
            // Height 0 is on screen. The first page and page 7 have no popup even with no stars,
            // which is why both ends are tried next to 1 and 6.
            const bool popUp = page >= 1 && page <= 6;
            EXPECT_EQ(popUp ? 0.0f : bookstore::kHiddenPanelY, Y(screen.menu->panelPopUpUnlock)) << page;
            // Pages count from 0, so page 1 is the second week and its text must name the 12
            // stars.
            if (page == 1)
            {
                EXPECT_NE(std::string::npos, TextOf(screen.menu->unlockDetail).find("12"))
                    << TextOf(screen.menu->unlockDetail);
            }
            // Each turn needs a new menu that reads its own page. The other objects MakeMenu made
            // are not children of the root, so this call does not name them.
            MoxelEngine::Object::Destroy(screen.root);
        }
    });
}

TEST_F(MenuOnBuiltData, TheArrowsTurnThePageAndTheStripSlidesTowardsIt)
{
    OnBuiltData("arrows", [] {
        PlayerPrefs::SetInt(Str("Page"), 0);
        MenuScreen screen = MakeMenu();
        // The engine starts the menu in the first frame.
        menutest::RunFrames(1);
        // An object that is neither arrow must leave the page alone.
        screen.menu->ChangePage(menutest::Made("Not An Arrow"));
        EXPECT_EQ(0, screen.menu->CurrentPage());
        screen.menu->ChangePage(screen.menu->buttonRight);
        EXPECT_EQ(1, screen.menu->CurrentPage());
        // The popup is in place within the ChangePage call itself, before any frame runs.
        EXPECT_EQ(0.0f, Y(screen.menu->panelPopUpUnlock));
        menutest::RunFrames(3);
        // Three frames are 0.06 s. The two bounds together show that the strip has left page 0 and
        // has not jumped to page 1.
        EXPECT_LT(X(screen.menu->panelLevel), 0.0f);
        EXPECT_GT(X(screen.menu->panelLevel), -1000.0f);
        // The strip is still between pages here. CurrentPage is the page being turned to, so it
        // changes at once and does not wait for the slide.
        screen.menu->ChangePage(screen.menu->buttonLeft);
        EXPECT_EQ(0, screen.menu->CurrentPage());
    });
}

TEST_F(MenuOnBuiltData, ChoosingLevelsFillsTheDetailPanelWithOneStageMaterial)
{
    OnBuiltData("choose", [] {
        MenuScreen screen = MakeMenu();
        MenuManager& menu = *screen.menu;
        menu.Start();
        Choose(menu, "Level 1-1");
        // Held until after further choices, so the later checks can compare addresses and show
        // that one material is reused rather than a new one made for each choice.
        const Ref<MoxelEngine::Material> material = menu.StageMaterial();
        ASSERT_TRUE(material);
        EXPECT_EQ(1, menu.ChosenLevel());
        EXPECT_EQ("1", TextOf(menu.levelDetailName[0]));
        EXPECT_EQ("1", TextOf(menu.levelDetailName[1]));
        EXPECT_EQ("0", TextOf(menu.scoreDetail));
        for (int32_t book = 0; book < 3; ++book)
            EXPECT_EQ("BookSilver", ostrac::Utf8(menu.bookDetail[book]->spriteName()));
        EXPECT_TRUE(menu.buttonPlay->activeSelf());
        EXPECT_FALSE(menu.lockStage->activeSelf());
        EXPECT_TRUE(menu.firstMeetUI->activeSelf());
        EXPECT_NE(std::string::npos, TextOf(menu.firstMeetLabel).find("Boy"));
        EXPECT_EQ(1, PlayerPrefs::GetInt(Str("SelectedLevel"), 0));
        EXPECT_EQ(0.0f, Y(menu.panelLevelDetail));
        // Going back is refused while the detail panel is up, and allowed again once ButtonClose
        // has hidden it.
        EXPECT_FALSE(menu.CanGoBack());

        // The run crosses several weeks and ends on 1-2, so the checks below see level 2.
        for (const char* name : {"Level 1-3", "Level 7-5", "Level 2-2", "Level 1-2"})
            Choose(menu, name);
        EXPECT_EQ(material.Get(), menu.StageMaterial().Get());
        EXPECT_EQ(material.Get(), menu.stageImage->material().Get());
        EXPECT_EQ(2, menu.ChosenLevel());
        EXPECT_FALSE(menu.buttonPlay->activeSelf()) << "level 1-2 is locked";
        EXPECT_TRUE(menu.lockStage->activeSelf());
        // Level 1-3 meets nobody new.
        Choose(menu, "Level 1-3");
        // Level 1-1 filled the portrait and its text earlier, so a level without a new face has to
        // clear both, or the old one would still show.
        EXPECT_FALSE(menu.firstMeetUI->activeSelf());
        EXPECT_EQ("", TextOf(menu.firstMeetLabel));
        Choose(menu, "Level 9-9");
        EXPECT_EQ(3, menu.ChosenLevel()) << "an unknown name keeps the level chosen";

        menu.ClickButton(menutest::Made("ButtonClose"));
        // Closing moves the panel to the hidden height, so its position tells whether it shows.
        EXPECT_EQ(bookstore::kHiddenPanelY, Y(menu.panelLevelDetail));
        EXPECT_TRUE(menu.CanGoBack());
    });
}

TEST_F(MenuOnBuiltData, TheStarsShowAsGoldBooksAndOtherCountsChangeNothing)
{
    OnBuiltData("books", [] {
        MenuScreen screen = MakeMenu();
        // The order of the rows matters, as the books are not reset between them. After 3, the row
        // for 1 must turn two gold books back to silver. The rows for 4 and -1 then expect the
        // books of 1 untouched, and 0 clears the last.
        const struct
        {
            int32_t stars;
            const char* books[3];
        } kCases[] = {
            {3, {"BookGold", "BookGold", "BookGold"}},       {1, {"BookGold", "BookSilver", "BookSilver"}},
            {4, {"BookGold", "BookSilver", "BookSilver"}},   {-1, {"BookGold", "BookSilver", "BookSilver"}},
            {0, {"BookSilver", "BookSilver", "BookSilver"}},
        };
        for (const auto& c : kCases)
        {
            screen.menu->SetBookDetail(c.stars);
            for (int32_t book = 0; book < 3; ++book)
                EXPECT_EQ(c.books[book], ostrac::Utf8(screen.menu->bookDetail[book]->spriteName())) << c.stars;
        }
    });
}

TEST_F(MenuOnBuiltData, EachRunOfLevelsStartsItsSceneAtItsSpeed)
{
    OnBuiltData("speed", [] {
        MenuScreen screen = MakeMenu();
        const struct
        {
            // Levels 5-5 and 6-1 lie on either side of the change from normal to double speed.
            const char* button;
            float timeScale;
        } kCases[] = {{"Level 1-1", 1.0f}, {"Level 6-1", 2.0f}, {"Level 5-5", 1.0f}, {"Level 7-5", 2.0f}};
        for (const auto& c : kCases)
        {
            // No row expects 0.5, so a speed left from the row before cannot pass for one that was
            // set.
            bookstore::GameManager::gameTimeScale = 0.5f;
            Choose(*screen.menu, c.button);
            // Loads the level chosen last, so Choose has to come first.
            screen.menu->LoadLevelScene();
            EXPECT_EQ(c.timeScale, bookstore::GameManager::gameTimeScale) << c.button;
        }
    });
}

TEST_F(MenuOnBuiltData, EscapeIsIgnoredWhileADetailATutorialOrTheCheerOrLoginPromptShows)
{
    OnBuiltData("escape", [] {
        MenuScreen screen = MakeMenu();
        MenuManager& menu = *screen.menu;
        EXPECT_TRUE(menu.EscapeLeaves());
        Choose(menu, "Level 1-1");
        EXPECT_FALSE(menu.EscapeLeaves()) << "the detail panel";
        menu.ClickButton(menutest::Made("ButtonClose"));
        EXPECT_TRUE(menu.EscapeLeaves());
        bookstore::TutorialManager::isShowTutorial = true;
        EXPECT_FALSE(menu.EscapeLeaves()) << "a tutorial page";
        // The flag is static and outlives the page it describes. Left on, it would make the last
        // popup row, which expects to leave, fail.
        bookstore::TutorialManager::isShowTutorial = false;
        // The cheer prompt (0) and the login prompt (1) hold escape back, while popup 3, the
        // review, does not.
        for (const auto& [popUp, leaves] : {std::pair{0, false}, std::pair{1, false}, std::pair{3, true}})
        {
            menu.cheerPopUpMenu[popUp]->SetActive(true);
            EXPECT_EQ(leaves, menu.EscapeLeaves()) << "popup " << popUp;
            // Hidden again before the next row, as popup 0 or 1 still showing would block escape
            // in the row for 3.
            menu.cheerPopUpMenu[popUp]->SetActive(false);
        }
    });
}

TEST_F(MenuOnBuiltData, AnUnchangedMenuSetsItsCountersOnce)
{
    OnBuiltData("counters", [] {
        MenuScreen screen = MakeMenu();
        DataManager::shopProfile->myJewel = 8;
        screen.menu->Update();
        EXPECT_EQ("8", TextOf(screen.menu->jewelLabel));
        // Holding the reference keeps this string alive, so a new string cannot take its address.
        // Equal addresses then mean that the label was not written, where equal text would also
        // pass after a rewrite.
        const Ref<String> shown = screen.menu->jewelLabel->text();
        screen.menu->Update();
        EXPECT_EQ(shown.Get(), screen.menu->jewelLabel->text().Get()) << "the same value sets no new text";
        // A changed value must still get through, so the menu cannot simply stop writing after the
        // first time.
        DataManager::shopProfile->myJewel = 11;
        screen.menu->Update();
        EXPECT_EQ("11", TextOf(screen.menu->jewelLabel));
    });
}
}  // namespace
