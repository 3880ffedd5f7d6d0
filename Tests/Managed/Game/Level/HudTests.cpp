// The level's HUD on the built "Level1", its widgets made by the test and
// handed to the scene's GuiGameControl: dialogs that pause play and give
// back the level's time scale, the disturbance meter, the bars and their
// pop-ups, the level numbers, the closed signs and the greyed-out skills.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Managed/Engine/Application.h"
#include "Managed/Engine/BoxCollider.h"
#include "Managed/Engine/EngineObjects.h"
#include "Managed/Engine/PlayerPrefs.h"
#include "Managed/Game/Data/DataManager.h"
#include "Managed/Game/Data/TextManager.h"
#include "Managed/Game/Level/GuiGameControl.h"
#include "Managed/Game/LevelPlay/GameManager.h"
#include "Tests/Managed/Game/Level/Level1Fixture.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/StartupTestSupport.h"

namespace hudtests
{
using bookstore::GameManager;
using bookstore::GuiGameControl;
using MoxelEngine::GameObject;
using ostrac::Ref;
using ostrac::String;

using Hud = StartupTest;

// The level's own time scale, other than the engine's 1, so that a dialog
// is seen to give back this one.
constexpr float kLevelTimeScale = 0.5f;

Ref<String> HudText(const std::string& text) { return String::Create(text.c_str()); }

// Without a parent the object stays at the root of the scene. With one, the false given to
// SetParent asks that its local placement be kept.
Ref<GameObject> HudObject(const char* name, const Ref<GameObject>& parent = nullptr)
{
    const Ref<GameObject> object = GameObject::Create(HudText(name));
    if (parent)
        object->transform()->SetParent(parent->transform().Get(), false);
    return object;
}

// The same object the scene's HUD works with, so a value set through it is what the HUD's next
// Update reads.
GameManager& Day() { return *level1::Find("GameManager")->GetComponent<GameManager>(); }

// A pop-up that has been destroyed counts as inactive, as the existence check runs before the
// object is asked.
bool Active(const Ref<GameObject>& object) { return MoxelEngine::Object::Exists(object.Get()) && object->activeSelf(); }

// A button refuses presses through its disabled collider. The lookup by the base type finds the
// BoxCollider that HudWithWidgets adds; a button without one must not be passed.
bool ColliderOn(const Ref<GameObject>& button) { return button->GetComponent<MoxelEngine::Collider>()->enabled(); }

// The scene's HUD with every widget these tests look at, started again so
// that it takes the bars; the player owns the special items given.
GuiGameControl& HudWithWidgets(const std::vector<int32_t>& specialItems = {1, 1, 1})
{
    // The profile is changed before the HUD is started below, so that the start already sees which
    // items the player owns.
    auto& items = *bookstore::DataManager::shopProfile->specialItem;
    // The scene's own items go first, so the list is exactly as long as the one given: {1, 0}
    // leaves the third skill without an entry.
    items.Clear();
    for (const int32_t has : specialItems)
    {
        const Ref<bookstore::SpecialItem> item = ostrac::New<bookstore::SpecialItem>();
        item->HasItem = has;
        items.Add(item.Get());
    }
    GuiGameControl& hud = *level1::Find("UI_Game_Root")->GetComponent<GuiGameControl>();
    hud.dialogPanel = HudObject("Dialog Panel");
    // Hidden at first, so that a test which finds it active knows that a dialog opened it.
    hud.dialogPanel->SetActive(false);
    hud.dialogLabel = HudObject("Dialog Label", hud.dialogPanel)->AddComponent<toolkit::UILabel>();
    hud.pauseButton = HudObject("Pause Button");
    for (int32_t i = 0; i < GuiGameControl::kSkills; ++i)
    {
        hud.skill[i] = HudObject(("Skill " + std::to_string(i + 1)).c_str());
        // The collider is what ColliderOn reads and what a dialog switches off and on again.
        hud.skill[i]->AddComponent<MoxelEngine::BoxCollider>();
        // The child's name matters: the greyed-out icon is looked up as "Background" under the
        // button.
        HudObject("Background", hud.skill[i])->AddComponent<toolkit::UISprite>();
    }
    hud.thermometer = HudObject("Thermometer")->AddComponent<toolkit::UIPanel>();
    // The HUD keeps a bar as a transform and shows its fill as the x scale; the sprite on the same
    // object carries the transparency.
    hud.happySprite = HudObject("Happy Bar")->transform();
    hud.happySprite->gameObject()->AddComponent<toolkit::UISlicedSprite>();
    hud.moneySprite = HudObject("Money Bar")->transform();
    hud.moneySprite->gameObject()->AddComponent<toolkit::UISlicedSprite>();
    hud.stageLevel = ostrac::Array<Ref<toolkit::UILabel>>::Create(2);
    for (int32_t i = 0; i < 2; ++i)
        hud.stageLevel[i] = HudObject("Level Number")->AddComponent<toolkit::UILabel>();
    for (int32_t i = 0; i < GuiGameControl::kBonusPopUps; ++i)
    {
        hud.uiBonusMoney[i] = HudObject(("Bonus " + std::to_string(i)).c_str());
        // Pop-ups start hidden, so an active one was shown by the HUD during the test.
        hud.uiBonusMoney[i]->SetActive(false);
    }
    for (int32_t i = 0; i < GuiGameControl::kCloseSigns; ++i)
    {
        hud.closeSign[i] = HudObject("Closed Sign");
        hud.closeSign[i]->SetActive(false);
    }
    // Runs after the widgets are in place, as it takes the bars from the fields; a bar assigned
    // later would not be picked up.
    hud.Start();
    // No accessory's first-day dialog opens in the panel given above.
    Day().listNewStoreAcc->Clear();
    // A static, so it outlives a single HUD object; set after Start so that the start cannot
    // replace it. Time's own scale is not touched here, so tests that count game seconds set that
    // themselves.
    GameManager::gameTimeScale = kLevelTimeScale;
    // A day still marked as paused would make PauseGame do nothing, so the tests begin with a
    // running one.
    Day().isPause = false;
    return hud;
}

// Takes the label as present; these tests read only labels they have made themselves.
std::string LabelText(const Ref<toolkit::UILabel>& label) { return ostrac::Utf8(label->text()); }

TEST_F(Hud, ADialogPausesPlayRunsLineByLineAndGivesBackTheLevelsTimeScale)
{
    level1::InLevel1([] {
        GuiGameControl& hud = HudWithWidgets();
        bookstore::TextManager::Init();
        // The lines are searched for English words below, so the language is fixed whatever the
        // player's setting was.
        bookstore::TextManager::currentLang = HudText("EN");
        // The first line's amount goes with this target: 1000 gives the "200 coins" looked for
        // below, a fifth of it.
        Day().moneyTarget = 1000;
        hud.OpenDialog(HudText("theif_event"));
        // The panel opens within the call itself; the pause needs the next frame and the text the
        // one after, hence the single frames below.
        EXPECT_TRUE(Active(hud.dialogPanel));
        level1::Frames(1);
        EXPECT_TRUE(Day().isPause);
        EXPECT_EQ(0.0f, MoxelEngine::Time::timeScale());
        EXPECT_FALSE(Active(hud.pauseButton));
        for (const Ref<GameObject>& button : hud.skill)
            EXPECT_FALSE(ColliderOn(button)) << "skills are locked during a dialog";
        level1::Frames(1);
        EXPECT_NE(std::string::npos, LabelText(hud.dialogLabel).find("with 200 coins")) << LabelText(hud.dialogLabel);
        // Moves to the second line with the panel still open; the same call after the last line
        // closes the dialog.
        hud.NextDialog();
        level1::Frames(1);
        EXPECT_NE(std::string::npos, LabelText(hud.dialogLabel).find("security camera"));
        EXPECT_TRUE(Active(hud.dialogPanel));
        hud.NextDialog();
        level1::Frames(1);
        EXPECT_FALSE(Active(hud.dialogPanel));
        EXPECT_FALSE(Day().isPause);
        // 0.5 and not 1: a dialog that simply put the engine's normal scale back would fail here.
        EXPECT_EQ(kLevelTimeScale, MoxelEngine::Time::timeScale());
        EXPECT_TRUE(Active(hud.pauseButton));
        for (const Ref<GameObject>& button : hud.skill)
            EXPECT_TRUE(ColliderOn(button));
    });
}

// A dialog the tables give no line count would keep play paused for good:
// it is logged and closes on the frame after it paused play.
TEST_F(Hud, ADialogWithoutALineCountClosesOnTheNextFrame)
{
    level1::InLevel1([] {
        GuiGameControl& hud = HudWithWidgets();
        // Capture starts before the dialog is opened, so its log line is counted whichever step
        // writes it.
        LogCapture log;
        hud.OpenDialog(HudText("no_such_dialog"));
        level1::Frames(1);
        // Play is paused even for an unknown dialog, which is why it has to be closed again on the
        // frame after.
        EXPECT_TRUE(Day().isPause);
        EXPECT_EQ(0.0f, MoxelEngine::Time::timeScale());
        level1::Frames(1);
        EXPECT_FALSE(Active(hud.dialogPanel));
        EXPECT_EQ(kLevelTimeScale, MoxelEngine::Time::timeScale());
        // Exactly one line: a message repeated every frame would fail as well.
        EXPECT_EQ(1u, log.Count("The dialog 'no_such_dialog' has no line count")) << log.Text();
    });
}

TEST_F(Hud, TheMeterFollowsTheDisturbersTheAccessoriesDoNotOffset)
{
    level1::InLevel1([] {
        GuiGameControl& hud = HudWithWidgets();
        // The heights fit ten units for each disturber beyond the accessories, less ten, held
        // between -20 and 30. So 7 less 3 gives 30, and 8 less 3 would give 40 but stays at 30; 1
        // less 3 would give -30 and stays at -20.
        const struct
        {
            int32_t disturbers;
            int32_t itemHappy;
            float height;
        } cases[] = {{7, 3, 30.0f}, {8, 3, 30.0f}, {1, 3, -20.0f}, {0, 3, -20.0f}, {3, 3, -10.0f}, {4, 3, 0.0f}};
        for (const auto& c : cases)
        {
            Day().disturbNPCInScene = c.disturbers;
            Day().countItemHappy = c.itemHappy;
            // Update is called directly, without a frame, so nothing else in the scene can change
            // the two counts before the meter is read.
            hud.Update();
            EXPECT_EQ(c.height, hud.thermometer->clipRange().y) << c.disturbers << " less " << c.itemHappy;
        }
        // The counts were made up for the cases and do not match the customers in the scene, so
        // they are cleared before the body ends.
        Day().disturbNPCInScene = 0;
        Day().countItemHappy = 0;
    });
}

TEST_F(Hud, HappinessJumpingToTheTargetShowsOnlyItsPopUp)
{
    level1::InLevel1([] {
        GuiGameControl& hud = HudWithWidgets();
        Day().happyTarget = 100;
        Day().totalHappy = 40;
        hud.Update();
        // 40 of 100 is 0.4 of the full length of 260, so the scale is 104.
        EXPECT_FLOAT_EQ(0.4f * 260.0f, hud.happySprite->localScale().x);
        // Goes from 40 to the target in one step, past the marks of the first two pop-ups. Just
        // the one for the target may show, not the ones passed on the way.
        Day().totalHappy = 100;
        hud.Update();
        EXPECT_FALSE(Active(hud.uiBonusMoney[0]));
        EXPECT_FALSE(Active(hud.uiBonusMoney[1]));
        EXPECT_TRUE(Active(hud.uiBonusMoney[2]));
        EXPECT_EQ(260.0f, hud.happySprite->localScale().x);
        // Noted before the frame runs, since the pop-up starts to rise with it.
        const float shownAt = hud.uiBonusMoney[2]->transform()->localPosition().y;
        level1::Frames(1);
        EXPECT_GT(hud.uiBonusMoney[2]->transform()->localPosition().y, shownAt) << "a shown pop-up rises";
        level1::Frames(level1::FramesFor(3.5));
        // The pop-up is destroyed, not just hidden, so its slot in the array no longer holds a
        // living object afterwards.
        EXPECT_FALSE(MoxelEngine::Object::Exists(hud.uiBonusMoney[2].Get())) << "gone after its time";
    });
}

TEST_F(Hud, TheMoneyBarIsTransparentAtZeroAndTheTargetSetsTheBonusOnce)
{
    level1::InLevel1([] {
        GuiGameControl& hud = HudWithWidgets();
        // The transparency belongs to the sprite, while the HUD's field is the transform, so the
        // sprite is fetched from it once.
        const Ref<toolkit::UISlicedSprite> bar = hud.moneySprite->GetComponent<toolkit::UISlicedSprite>();
        Day().moneyTarget = 500;
        Day().totalMoney = 0;
        hud.Update();
        EXPECT_EQ(0.0f, bar->alpha());
        // 5 of 500 is one hundredth of the target, yet the bar is fully opaque: transparency
        // depends on having money at all, not on how much.
        Day().totalMoney = 5;
        hud.Update();
        EXPECT_EQ(1.0f, bar->alpha()) << "visible with the first coin";
        // Cleared first, so that a true afterwards comes from the Update that sees the target
        // reached.
        Day().getSpecialBonus = false;
        Day().totalMoney = 500;
        hud.Update();
        EXPECT_TRUE(Day().getSpecialBonus);
        // The money target's pop-up is the fourth; the three before it belong to happiness.
        EXPECT_TRUE(Active(hud.uiBonusMoney[3]));
    });
}

TEST_F(Hud, TheLevelNumbersAreTheChapterAndTheLevelWithinIt)
{
    level1::InLevel1([] {
        GuiGameControl& hud = HudWithWidgets();
        // Chapters have five levels. Level 12 gives (12 - 1) / 5 + 1 = 3 and (12 - 1) % 5 + 1 = 2.
        // Levels 5 and 6 are the two sides of a chapter's end: 5 is still "1" and "5", 6 is
        // already "2" and "1".
        const struct
        {
            int32_t level;
            const char* chapter;
            const char* within;
        } cases[] = {{12, "3", "2"}, {1, "1", "1"}, {5, "1", "5"}, {6, "2", "1"}};
        for (const auto& c : cases)
        {
            MoxelEngine::PlayerPrefs::SetInt(HudText("SelectedLevel"), c.level);
            // The same HUD is updated for each case, so the numbers must follow the stored level
            // and not one remembered from the start.
            hud.Update();
            EXPECT_EQ(c.chapter, LabelText(hud.stageLevel[0])) << c.level;
            EXPECT_EQ(c.within, LabelText(hud.stageLevel[1])) << c.level;
        }
    });
}

TEST_F(Hud, TheClosedSignsDropOnceTheDaysTimeIsUp)
{
    level1::InLevel1([] {
        GuiGameControl& hud = HudWithWidgets();
        hud.Update();
        EXPECT_FALSE(Active(hud.closeSign[0]));
        // The flag is set by hand so that the test need not play a day to its end; the next Update
        // has to act on it.
        Day().showCloseSign = true;
        hud.Update();
        EXPECT_TRUE(Active(hud.closeSign[0]));
        EXPECT_TRUE(Active(hud.closeSign[1]));
    });
}

// A profile with fewer special items than skills leaves the rest greyed out
// and refusing presses, also after a dialog.
TEST_F(Hud, SkillsWithoutTheirSpecialItemAreGreyedOut)
{
    level1::InLevel1([] {
        // Covers two ways of not owning: the second item is there with a count of 0, the third has
        // no entry at all. Both must grey out, the latter without reading past the list.
        GuiGameControl& hud = HudWithWidgets({1, 0});
        const std::vector<bool> usable = {true, false, false};
        for (int32_t i = 0; i < GuiGameControl::kSkills; ++i)
        {
            const Ref<toolkit::UISprite> background =
                hud.skill[i]->transform()->Find(HudText("Background"))->GetComponent<toolkit::UISprite>();
            EXPECT_EQ(usable[i] ? "" : std::to_string(i + 1) + "C", ostrac::Utf8(background->spriteName())) << i;
            EXPECT_EQ(usable[i], ColliderOn(hud.skill[i])) << i;
        }
        hud.OpenDialog(HudText("no_such_dialog"));
        // An unknown dialog pauses on the first frame and closes on the second, which is when the
        // buttons are unlocked again.
        level1::Frames(2);
        for (int32_t i = 0; i < GuiGameControl::kSkills; ++i)
            EXPECT_EQ(usable[i], ColliderOn(hud.skill[i])) << "after the dialog, skill " << i;
    });
}
// Reads the day's flag, which is set while a skill has its effect, and not the look of its button.
bool SkillRuns(int32_t i) { return Day().activeSkill[i]; }

// The index must have an entry in the profile's list; the default HudWithWidgets call gives one
// for each of its three skills.
int32_t HasItem(int32_t i) { return (*bookstore::DataManager::shopProfile->specialItem)[i]->HasItem; }

// Starts the skill's coroutine directly and so bypasses the button's collider: a refusal seen
// after this call comes from UseSkill itself. Its first step runs within the call, so the results
// can be read without a frame.
void Press(GuiGameControl& hud, int32_t i) { hud.StartCoroutine(hud.UseSkill(hud.skill[i])); }

TEST_F(Hud, NoSkillFiresOnTheTutorialBoysDayAndNoItemIsSpent)
{
    level1::InLevel1([] {
        GuiGameControl& hud = HudWithWidgets();
        // Set after the HUD is ready and before the first press, since UseSkill looks at it when
        // pressed.
        Day().haveTutorial = true;
        for (int32_t i = 0; i < GuiGameControl::kSkills; ++i)
        {
            Press(hud, i);
            EXPECT_FALSE(SkillRuns(i)) << i;
            // The item count is checked as well, because a press that starts no skill could still
            // take the item.
            EXPECT_EQ(1, HasItem(i)) << i;
        }
        Day().haveTutorial = false;
    });
}

// Pressing a running skill's button again, with a new item bought, spends nothing.
TEST_F(Hud, ARunningSkillIsNotStartedAgainAndItsButtonGreysOut)
{
    level1::InLevel1([] {
        GuiGameControl& hud = HudWithWidgets();
        Press(hud, 0);
        EXPECT_TRUE(SkillRuns(0));
        // The item is spent at the press, not when the skill runs out.
        EXPECT_EQ(0, HasItem(0));
        EXPECT_FALSE(ColliderOn(hud.skill[0]));
        (*bookstore::DataManager::shopProfile->specialItem)[0]->HasItem = 1;
        // The disabled collider would stop a finger but not this call, so the check for a running
        // skill inside UseSkill is what is tested.
        Press(hud, 0);
        EXPECT_EQ(1, HasItem(0)) << "the running skill keeps the new item";
    });
}

// A pause stands the skill's game seconds still.
TEST_F(Hud, APauseStretchesTheCoinSkill)
{
    level1::InLevel1([] {
        GuiGameControl& hud = HudWithWidgets();
        // At scale 1 a game second is as long as a second of frames, so the sums below can be made
        // directly.
        MoxelEngine::Time::set_timeScale(1.0f);
        Press(hud, 0);
        level1::Frames(level1::FramesFor(10.0));
        MoxelEngine::Time::set_timeScale(0.0f);
        // These ten seconds of frames pass at scale 0 and add nothing to the skill's time.
        level1::Frames(level1::FramesFor(10.0));
        MoxelEngine::Time::set_timeScale(1.0f);
        // 10 + 0 + 19.5 makes 29.5 game seconds, just short of the skill's 30, although 39.5
        // seconds of frames have gone by. A skill timed by the frames alone would have ended.
        level1::Frames(level1::FramesFor(19.5));
        EXPECT_TRUE(SkillRuns(0)) << "29.5 game seconds in";
        level1::Frames(level1::FramesFor(1.0));
        EXPECT_FALSE(SkillRuns(0));
    });
}

TEST_F(Hud, TheHeartSkillRefillsOnlyInItsFirstFifthOfASecondOnceADay)
{
    level1::InLevel1([] {
        GuiGameControl& hud = HudWithWidgets();
        MoxelEngine::Time::set_timeScale(1.0f);
        Day().haveUseItemHeart = false;
        Press(hud, 1);
        // The refill counts as used only after its first fifth of a second, so the flag is still
        // clear right after the press.
        EXPECT_FALSE(Day().haveUseItemHeart);
        // 0.3 seconds is just past that fifth, with a margin for the frame on which the wait ends.
        level1::Frames(level1::FramesFor(0.3));
        EXPECT_TRUE(Day().haveUseItemHeart);
        // Lets the skill run out, as a press while it runs would be refused and prove nothing
        // about a second use.
        level1::Frames(level1::FramesFor(10.0));
        EXPECT_FALSE(SkillRuns(1));
        (*bookstore::DataManager::shopProfile->specialItem)[1]->HasItem = 1;
        Press(hud, 1);
        // The second use does start; what is used up for the day is the refill, not the skill.
        EXPECT_TRUE(SkillRuns(1));
        EXPECT_TRUE(Day().haveUseItemHeart) << "a second use refills no mood";
    });
}

// With 20 s of the day left the stop-time skill holds the clock for its
// 30 game seconds while customers keep coming in, its overlay shown.
TEST_F(Hud, TheStopTimeSkillHoldsTheClockWhileCustomersCome)
{
    level1::InLevel1([] {
        // Stored before LoadStageConfig is called, so that the day is set up for this level.
        MoxelEngine::PlayerPrefs::SetInt(HudText("SelectedLevel"), 2);
        GameManager& day = Day();
        day.LoadStageConfig();
        GuiGameControl& hud = HudWithWidgets();
        // HudWithWidgets does not make the overlay, so it is handed over here, hidden, before the
        // skill is pressed.
        hud.fxStopTime = HudObject("Stop Time");
        hud.fxStopTime->SetActive(false);
        MoxelEngine::Time::set_timeScale(1.0f);
        // Less time is left than the skill lasts: if the clock ran on, the day would be over
        // within the 29.5 seconds waited below.
        day.gameTime = day.wholeGameTime - 20.0f;
        const float held = day.gameTime;
        const int32_t customersBefore = day.countNPC;
        Press(hud, 2);
        EXPECT_TRUE(Active(hud.fxStopTime));
        level1::Frames(level1::FramesFor(29.5));
        // Half a second before the skill ends the clock is still exactly where it was; the extra
        // second below takes it to 30.5, past the end.
        EXPECT_EQ(held, day.gameTime);
        EXPECT_GT(day.countNPC, customersBefore) << "customers keep coming";
        level1::Frames(level1::FramesFor(1.0));
        EXPECT_GT(day.gameTime, held);
    });
}
// Made with nothing but its name, so the name is what tells ClickConfirm "ButtonYes" from
// "ButtonNo".
Ref<GameObject> Button(const char* name) { return HudObject(name); }

// Restart and quit need the pause panel; escape pauses only a day still running.
TEST_F(Hud, ConfirmationsNeedThePausePanelAndEscapeOnlyPausesARunningDay)
{
    level1::InLevel1([] {
        GuiGameControl& hud = HudWithWidgets();
        hud.pausePanel = HudObject("Pause Panel");
        hud.confirmPanel = HudObject("Confirm Panel");
        // Hidden by hand, as a new object is active and would look like an open panel.
        hud.pausePanel->SetActive(false);
        hud.confirmPanel->SetActive(false);
        // Tried before the pause: with the pause panel closed, neither call may open the
        // confirmation.
        hud.RestartGame();
        hud.QuitGame();
        EXPECT_FALSE(Active(hud.confirmPanel)) << "not paused";
        hud.PauseGame();
        EXPECT_TRUE(Active(hud.pausePanel));
        EXPECT_EQ(0.0f, MoxelEngine::Time::timeScale());
        hud.QuitGame();
        EXPECT_TRUE(Active(hud.confirmPanel));
        hud.StartCoroutine(hud.ClickConfirm(Button("ButtonNo")));
        EXPECT_FALSE(Active(hud.confirmPanel));
        // Resuming has two steps. The time scale and the panel are put back within the call, while
        // isPause is cleared after a wait, so the checks before and after the frames differ.
        hud.StartCoroutine(hud.ResumeGame());
        EXPECT_EQ(kLevelTimeScale, MoxelEngine::Time::timeScale());
        EXPECT_FALSE(Active(hud.pausePanel));
        EXPECT_TRUE(Day().isPause) << "play goes on a fifth of a second later";
        level1::Frames(level1::FramesFor(0.5));
        EXPECT_FALSE(Day().isPause);

        // A second pause while paused (a dialog's) changes nothing.
        Day().isPause = true;
        // Here isPause is set without the pause panel, as a dialog does it; a panel opening on top
        // would be the mistake this catches.
        hud.PauseGame();
        EXPECT_FALSE(Active(hud.pausePanel));
        Day().isPause = false;
    });
}

// Yes pressed twice while the curtains close leaves the level once.
TEST_F(Hud, YesPressedTwiceQuitsToTheMenuOnce)
{
    level1::InLevel1([] {
        GuiGameControl& hud = HudWithWidgets();
        hud.curtainMoveSpeed = 0.5f;
        hud.pausePanel = HudObject("Pause Panel");
        hud.PauseGame();
        hud.QuitGame();
        // Started after the pause and the quit, so that it counts just what the two answers cause.
        LogCapture log;
        const Ref<GameObject> yes = Button("ButtonYes");
        hud.StartCoroutine(hud.ClickConfirm(yes));
        // Comes before a frame has run, while the first answer is still closing the curtains;
        // doorClosing is the state that marks this.
        hud.StartCoroutine(hud.ClickConfirm(yes));
        EXPECT_TRUE(hud.doorClosing);
        level1::Frames(level1::FramesFor(2.0));
        // The line is written once for each exit from gameplay, so a second exit would make it
        // two. The HUD itself is not read after the wait, since its level has been left by then.
        EXPECT_EQ(1u, log.Count("HideAd")) << "one exit from gameplay: " << log.Text();
        EXPECT_EQ("NewMenu", ostrac::Utf8(MoxelEngine::Application::loadedLevelName()));
    });
}

// A starless day opens the tip tag and the next button a second after the
// count, revealing no star.
TEST_F(Hud, AStarlessDayShowsTheTagAndTheNextButtonWithoutAStar)
{
    level1::InLevel1([] {
        GuiGameControl& hud = HudWithWidgets();
        // A new object is active, so finding it inactive one frame into the result shows that the
        // result screen hid it.
        hud.buttonNextToShare = Button("Next");
        for (int32_t k = 0; k < GuiGameControl::kStars; ++k)
        {
            hud.star[k] = HudObject("Star");
            hud.star[k]->SetActive(false);
        }
        hud.starPanel = HudObject("Stars")->AddComponent<toolkit::UIPanel>();
        hud.tipTag = HudObject("Tip Tag");
        // Happiness and score are both 0, below the first star's 100, so no star is earned.
        Day().starLevel1 = 100;
        Day().starLevel2 = 200;
        Day().starLevel3 = 300;
        Day().totalHappy = 0;
        Day().totalScore = 0;
        Day().isTimeUp = true;
        level1::Frames(1);
        EXPECT_FALSE(Active(hud.buttonNextToShare));
        // Together with the next wait this brackets the moment: still hidden after about 3.3
        // seconds, shown by 3.7.
        level1::Frames(level1::FramesFor(3.3));
        EXPECT_FALSE(Active(hud.buttonNextToShare));
        level1::Frames(level1::FramesFor(0.4));
        EXPECT_TRUE(Active(hud.buttonNextToShare));
        for (int32_t k = 0; k < GuiGameControl::kStars; ++k)
            EXPECT_FALSE(Active(hud.star[k])) << k;
        // The star panel's clipping has to stay at its start, as no star is there to be uncovered.
        EXPECT_EQ(0.0f, hud.starPanel->clipRange().x);
    });
}

TEST_F(Hud, ThreeStarsAreRevealedInTurnAndTheScoreCountsUpToTheDays)
{
    level1::InLevel1([] {
        GuiGameControl& hud = HudWithWidgets();
        hud.scoreLabel = HudObject("Score")->AddComponent<toolkit::UILabel>();
        for (int32_t k = 0; k < GuiGameControl::kStars; ++k)
        {
            hud.star[k] = HudObject("Star");
            hud.star[k]->SetActive(false);
        }
        // Happiness 40 and score 4321 both lie above the third threshold of 30, so all three stars
        // are earned.
        Day().starLevel1 = 10;
        Day().starLevel2 = 20;
        Day().starLevel3 = 30;
        Day().totalHappy = 40;
        Day().totalScore = 4321;
        Day().isTimeUp = true;
        // The first star is out by 3.2 seconds, the second by 4.4 and the third by 5.4. The second
        // is checked as still hidden here, so stars shown together would fail.
        level1::Frames(level1::FramesFor(3.2));
        EXPECT_TRUE(Active(hud.star[0]));
        EXPECT_FALSE(Active(hud.star[1]));
        // A second a star, each wait ending on a frame.
        level1::Frames(level1::FramesFor(1.2));
        EXPECT_TRUE(Active(hud.star[1]));
        level1::Frames(level1::FramesFor(1.0));
        EXPECT_TRUE(Active(hud.star[2]));
        // The count has to end on the exact score, not on the last step before it.
        EXPECT_EQ("4321", LabelText(hud.scoreLabel));
    });
}

// Escape on the result screen opens no pause panel.
TEST_F(Hud, TheResultScreenIgnoresThePausePanel)
{
    level1::InLevel1([] {
        GuiGameControl& hud = HudWithWidgets();
        hud.pausePanel = HudObject("Pause Panel");
        hud.pausePanel->SetActive(false);
        // Set without a pause, so that a panel which shows afterwards was opened by the result
        // screen.
        Day().isTimeUp = true;
        level1::Frames(1);
        EXPECT_EQ(1.0f, MoxelEngine::Time::timeScale()) << "the result runs at the engine's own time scale";
        EXPECT_FALSE(Active(hud.pausePanel));
    });
}

// After the mood screen the menu follows six seconds on, behind the curtains.
TEST_F(Hud, TheMoodScreenReturnsToTheMenu)
{
    level1::InLevel1([] {
        GuiGameControl& hud = HudWithWidgets();
        hud.curtainMoveSpeed = 0.5f;
        // ClickButton is handed the very object stored in this field, so the press is known as the
        // one that leads to the mood screen.
        hud.buttonNextToMood = Button("Next To Mood");
        Day().starLevel2 = 20;
        Day().totalHappy = 5;
        hud.StartCoroutine(hud.ClickButton(hud.buttonNextToMood));
        // At six seconds the curtains have begun to close but the level is still loaded, so both
        // are checked before the menu arrives.
        level1::Frames(level1::FramesFor(6.0));
        EXPECT_EQ("Level1", ostrac::Utf8(MoxelEngine::Application::loadedLevelName()));
        EXPECT_TRUE(hud.doorClosing);
        // Gives the curtains time to close and the menu to load; after this the test asks for the
        // level's name and no longer uses the HUD.
        level1::Frames(level1::FramesFor(2.5));
        EXPECT_EQ("NewMenu", ostrac::Utf8(MoxelEngine::Application::loadedLevelName()));
    });
}
}  // namespace hudtests
