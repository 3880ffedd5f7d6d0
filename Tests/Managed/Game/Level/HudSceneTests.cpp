// The HUD the built "Level1" holds: every widget, panel, effect and sound
// its GuiGameControl reads is in the scene, the skill buttons of a fresh
// player show their greyed icons, and taps on the HUD's own buttons reach
// it through the HUD camera: pause, resume, and restart behind its
// confirmation; the confirmation's and the share panel's texts come from the
// text tables, and the share panel's four buttons open their addresses or
// post the day's score; every store accessory the level knows has its
// first-day dialog, whose lines run with their portraits while play stands,
// as every morning and tutorial dialog has its lines, and a morning dialog
// holds the day until its lines are tapped away.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "Managed/Engine/Camera.h"
#include "Managed/Engine/EngineObjects.h"
#include "Managed/Engine/PlayerPrefs.h"
#include "Managed/Facebook/FB.h"
#include "Managed/Game/Data/DataManager.h"
#include "Managed/Game/Data/TextManager.h"
#include "Managed/Game/Level/GuiGameControl.h"
#include "Managed/Game/LevelPlay/GameManager.h"
#include "Managed/Toolkit/Widgets/UISprite.h"
#include "Runtime/Input/TouchBuffer.h"
#include "Tests/Managed/Game/Level/Level1Fixture.h"
#include "Tests/Support/HostFinger.h"
#include "Tests/Support/RecordingURLOpener.h"
#include "Tests/Support/StartupTestSupport.h"

namespace hudscenetests
{
using bookstore::GuiGameControl;
using MoxelEngine::GameObject;
using ostrac::Ref;

using HudScene = StartupTest;

// The HUD belongs to the loaded level, so call this inside a level body and take the reference
// afresh there. Neither lookup is checked: a renamed root object ends in a null dereference here,
// not in a test message.
GuiGameControl& SceneHud() { return *level1::Find("UI_Game_Root")->GetComponent<GuiGameControl>(); }

// Looked up at each call like the HUD, so a body may use it inline or keep the reference while its
// level stays loaded.
bookstore::GameManager& SceneDay() { return *level1::Find("GameManager")->GetComponent<bookstore::GameManager>(); }

// A template because the HUD's fields hold many reference types. The explicit cast lets the
// brace-initialised table below take types that do not convert to bool by themselves.
template <class Reference>
bool IsSet(const Reference& reference)
{
    return static_cast<bool>(reference);
}

// The existence check comes first so that a null or destroyed object counts as hidden instead of
// being asked for its state.
bool Shown(const Ref<GameObject>& object) { return MoxelEngine::Object::Exists(object.Get()) && object->activeSelf(); }

// Counts up with every tap, so the press and lift of one tap share an id that no other tap has
// had.
uint64_t g_HudFinger = 1;

// A finger down on the button for one frame, lifted in the next, at the
// point the HUD camera shows the button's centre at.
void TapHudButton(const char* name)
{
    // The position is taken from the camera at each tap, so the tests hold no screen coordinates
    // and a moved button is still hit at its centre.
    const Ref<MoxelEngine::Camera> camera = level1::Find("HUD Camera")->GetComponent<MoxelEngine::Camera>();
    const Ref<GameObject> button = level1::Find(name);
    // In a helper, a failed ASSERT leaves only the helper: the calling test goes on, and its next
    // expectations then fail as well.
    ASSERT_TRUE(button) << name << " is shown";
    const MoxelEngine::Vector3 point = camera->WorldToScreenPoint(button->transform()->position());
    // Taken once before the loop, since both phases must carry the same id to count as one finger.
    const uint64_t finger = g_HudFinger++;
    // Two phases, two frames: a tap therefore moves the game on by two frames, which the callers'
    // frame counts have to allow for.
    for (const int32_t phase : {kHostTouchBegan, kHostTouchEnded})
    {
        // The point is in the camera's screen pixels, so the screen size handed over with it has
        // to be the one the level is shown at.
        HandFingerToTouchBuffer(finger, phase, point.x, point.y, level1::kScreenWidth, level1::kScreenHeight, {finger});
        // The touch goes in and its buffer frame is closed before the game's frame runs, so that
        // frame finds the phase complete. Began and ended thus reach the game one after the other.
        GetTouchBuffer().CloseFrame();
        level1::Frames(1);
    }
}

TEST_F(HudScene, EveryWidgetTheHudReadsIsInTheScene)
{
    level1::InLevel1([] {
        const GuiGameControl& hud = SceneHud();
        // Pairs the field's name with its state, so that a failure names the missing widget. A
        // field added to the HUD is covered only once it has a row here.
        const struct
        {
            const char* field;
            bool set;
        } singles[] = {
            {"stageTime", IsSet(hud.stageTime)},
            {"happySprite", IsSet(hud.happySprite)},
            {"moneySprite", IsSet(hud.moneySprite)},
            {"arrowDialog", IsSet(hud.arrowDialog)},
            {"characterImg", IsSet(hud.characterImg)},
            {"dialogPanel", IsSet(hud.dialogPanel)},
            {"dialogLabel", IsSet(hud.dialogLabel)},
            {"pauseButton", IsSet(hud.pauseButton)},
            {"thermometer", IsSet(hud.thermometer)},
            {"fxStopTime", IsSet(hud.fxStopTime)},
            {"fxCoin", IsSet(hud.fxCoin)},
            {"fxPoint", IsSet(hud.fxPoint)},
            {"blackFadeScreen", IsSet(hud.blackFadeScreen)},
            {"resultPanel", IsSet(hud.resultPanel)},
            {"resultTile", IsSet(hud.resultTile)},
            {"resultStar", IsSet(hud.resultStar)},
            {"resultZidi", IsSet(hud.resultZidi)},
            {"happyLabel", IsSet(hud.happyLabel)},
            {"moneyLabel", IsSet(hud.moneyLabel)},
            {"scoreLabel", IsSet(hud.scoreLabel)},
            {"starPanel", IsSet(hud.starPanel)},
            {"moodPanel", IsSet(hud.moodPanel)},
            {"pausePanel", IsSet(hud.pausePanel)},
            {"confirmPanel", IsSet(hud.confirmPanel)},
            {"sharePanel", IsSet(hud.sharePanel)},
            {"screenFilter", IsSet(hud.screenFilter)},
            {"leftCurtain", IsSet(hud.leftCurtain)},
            {"rightCurtain", IsSet(hud.rightCurtain)},
            {"loadingImg", IsSet(hud.loadingImg)},
            {"buttonNextToShare", IsSet(hud.buttonNextToShare)},
            {"buttonNextToMood", IsSet(hud.buttonNextToMood)},
            {"buttonFacebook", IsSet(hud.buttonFacebook)},
            {"buttonFacebookShare", IsSet(hud.buttonFacebookShare)},
            {"buttonTwitter", IsSet(hud.buttonTwitter)},
            {"buttonTwitterShare", IsSet(hud.buttonTwitterShare)},
            {"askLabel", IsSet(hud.askLabel)},
            {"shareLabel", IsSet(hud.shareLabel)},
            {"labelTip", IsSet(hud.labelTip)},
            {"tipTag", IsSet(hud.tipTag)},
            {"sfx", IsSet(hud.sfx)},
            {"showResultSound", IsSet(hud.showResultSound)},
            {"slideSound", IsSet(hud.slideSound)},
            {"loadingSound", IsSet(hud.loadingSound)},
            {"happySound", IsSet(hud.happySound)},
            {"happySound2", IsSet(hud.happySound2)},
            {"failSound", IsSet(hud.failSound)},
            {"closeSound", IsSet(hud.closeSound)},
        };
        // EXPECT rather than ASSERT, so one run reports all the missing widgets together.
        for (const auto& single : singles)
            EXPECT_TRUE(single.set) << single.field;
        // Generic because the arrays hold different element types. The two ASSERTs guard the loop:
        // a null array or a wrong length leaves the lambda before an element is read, and the next
        // array is still checked.
        const auto expectFull = [](const char* field, const auto& array, int32_t length) {
            ASSERT_TRUE(array) << field;
            ASSERT_EQ(length, array.Length()) << field;
            for (int32_t i = 0; i < length; ++i)
                EXPECT_TRUE(array[i]) << field << "[" << i << "]";
        };
        // The lengths are part of the check: an array that is too short fails here even if its
        // elements are set. Where the HUD has a constant for the size, that constant is used, so
        // the test follows a change to it.
        expectFull("stageLevel", hud.stageLevel, 2);
        expectFull("skill", hud.skill, GuiGameControl::kSkills);
        expectFull("zidiPic", hud.zidiPic, 3);
        expectFull("jillPic", hud.jillPic, 2);
        expectFull("closeSign", hud.closeSign, GuiGameControl::kCloseSigns);
        expectFull("uiBonusMoney", hud.uiBonusMoney, GuiGameControl::kBonusPopUps);
        expectFull("fullscreenFX", hud.fullscreenFX, GuiGameControl::kSkills);
        expectFull("star", hud.star, GuiGameControl::kStars);
        expectFull("uiPanel", hud.uiPanel, 2);
    });
}

// A fresh player owns no special item: each button's icon shows "<n>C".
TEST_F(HudScene, AFreshPlayersSkillButtonsShowTheirGreyedIcons)
{
    level1::InLevel1([] {
        const GuiGameControl& hud = SceneHud();
        for (int32_t i = 0; i < GuiGameControl::kSkills; ++i)
        {
            // GetChild(0) needs a child to return, so a button without one stops the test here
            // with its index.
            ASSERT_GT(hud.skill[i]->transform()->childCount(), 0) << i;
            // The icon is found by its place as the button's first child, not by its name, so a
            // child put in front of it would break this lookup.
            const Ref<toolkit::UISprite> icon =
                hud.skill[i]->transform()->GetChild(0)->GetComponent<toolkit::UISprite>();
            ASSERT_TRUE(icon) << i;
            // Icon names count from 1 while the array counts from 0: skill[0] shows "1C" and
            // skill[1] shows "2C".
            EXPECT_EQ(std::to_string(i + 1) + "C", ostrac::Utf8(icon->spriteName()));
        }
    });
}

TEST_F(HudScene, TheHudsButtonsPauseResumeAndAskBeforeARestart)
{
    level1::InLevel1([] {
        GuiGameControl& hud = SceneHud();
        // The pause button is of use only while the day runs, so the curtains get a second and a
        // half to open first.
        level1::Frames(level1::FramesFor(1.5));
        ASSERT_FALSE(SceneDay().isPause) << "the day runs once the curtains opened";

        TapHudButton("Pause Button");
        EXPECT_TRUE(SceneDay().isPause);
        EXPECT_TRUE(Shown(hud.pausePanel));

        TapHudButton("Resume Button");
        // The resume does not clear isPause in the frame of the tap but a moment later, so half a
        // second passes before the check.
        level1::Frames(level1::FramesFor(0.5));
        EXPECT_FALSE(SceneDay().isPause);
        EXPECT_FALSE(Shown(hud.pausePanel));

        // The day is paused again first because a restart is asked for from the pause panel.
        TapHudButton("Pause Button");
        TapHudButton("Restart Button");
        EXPECT_TRUE(Shown(hud.confirmPanel));
        TapHudButton("ButtonNo");
        EXPECT_FALSE(Shown(hud.confirmPanel));
        EXPECT_TRUE(SceneDay().isPause) << "a refused restart leaves the day paused";
    });
}
}  // namespace hudscenetests

namespace hudscenetests
{
std::string LabelText(const Ref<toolkit::UILabel>& label) { return label ? ostrac::Utf8(label->text()) : "<none>"; }

// Expected texts are read from the running tables, so the tests check which key a label shows and
// need no change when the wording does.
std::string TableText(const char* key)
{
    return ostrac::Utf8(bookstore::TextManager::GetText(ostrac::String::Create(key)));
}

TEST_F(HudScene, TheConfirmationAndTheShareCaptionAreTheTextTablesOwn)
{
    level1::InLevel1([] {
        const GuiGameControl& hud = SceneHud();
        // Without this check a missing text and an empty label would compare equal and the next
        // line would pass.
        ASSERT_FALSE(TableText("AreYouSure").empty());
        EXPECT_EQ(TableText("AreYouSure"), LabelText(hud.askLabel));
        EXPECT_EQ(TableText("TextShare"), LabelText(hud.shareLabel));
    });
}

// Level 7 is the second chapter's second level; a blank or an "&" in a
// setting or a text never reaches an address unencoded.
TEST_F(HudScene, TheShareButtonsOpenTheirPagesAndShareTheDaysScore)
{
    level1::InLevel1([] {
        // Each address differs from the others, so a button that opens the wrong setting's page is
        // caught. The app id holds a blank and an "&" to show the encoding: "app 7&x" has to
        // arrive as "app%207%26x".
        const struct
        {
            const char* variable;
            const char* value;
        } settings[] = {
            {"PELLMORA_SOCIAL_PAGE_URL", "https://social.test/pellmora"},
            {"PELLMORA_SOCIAL_REDIRECT_URL", "https://maker.test/fb-redirect"},
            {"PELLMORA_MICROBLOG_PAGE_URL", "https://microblog.test/pellmora"},
            {"PELLMORA_MICROBLOG_SHARE_URL", "https://microblog.test/share"},
            {"PELLMORA_FEED_DIALOG_URL", "https://social.test/dialog/feed"},
            {"PELLMORA_SOCIAL_HOME_URL", "https://social.test/"},
            {"PELLMORA_SHARE_ICON_URL", "https://maker.test/icon/"},
            {"PELLMORA_SOCIAL_APP_ID", "app 7&x"},
        };
        // The last argument makes setenv replace a value already present, so the machine's own
        // environment cannot change the expected addresses. This has to come before the first
        // press.
        for (const auto& setting : settings)
            setenv(setting.variable, setting.value, 1);
        RecordingURLOpener opener("level-share");
        const Ref<Facebook::FacebookFixture> network = ostrac::New<Facebook::FacebookFixture>();
        // From here posts go to the test's object, which records them in feeds, until the end of
        // the body takes it out again.
        Facebook::FB::SetFixture(network);
        // A chapter has five levels, so level 7 gives (7 - 1) / 5 + 1 = 2 and (7 - 1) % 5 + 1 = 2,
        // the "2-2" in the captions below.
        MoxelEngine::PlayerPrefs::SetInt(ostrac::String::Create("SelectedLevel"), 7);
        // With the key gone the player counts as not connected, whatever was stored before, and
        // the first share takes the browser's way.
        MoxelEngine::PlayerPrefs::DeleteKey(ostrac::String::Create("FacebookConnected"));
        GuiGameControl& hud = SceneHud();
        SceneDay().totalScore = 1234;
        // ClickButton is a coroutine, so it has to be started and not just called. No frame runs
        // between a press and its check: the page or post comes out of the coroutine's first step.
        const auto press = [&hud](const Ref<GameObject>& button) {
            ASSERT_TRUE(button);
            hud.StartCoroutine(hud.ClickButton(button));
        };
        const std::chrono::seconds bound(10);
        const std::string caption = "Yes%21%20I%20just%20scored%201234%20on%20level%202-2%20in";

        press(hud.buttonFacebook);
        EXPECT_EQ("https://maker.test/fb-redirect", opener.Opened(bound));
        press(hud.buttonTwitter);
        EXPECT_EQ("https://microblog.test/pellmora", opener.Opened(bound));
        press(hud.buttonTwitterShare);
        EXPECT_EQ("https://microblog.test/share?text=" + caption + "&hashtags=Pellmora", opener.Opened(bound));

        press(hud.buttonFacebookShare);
        const std::string redirect = opener.Opened(bound);
        // A result of 0 means that the address starts with this text. The address is checked in
        // pieces because the name and description between them come from the text tables.
        EXPECT_EQ(0u, redirect.find("https://social.test/dialog/feed?app_id=app%207%26x&link=https%3A%2F%2Fsocial.test"
                                    "%2Fpellmora&picture=https%3A%2F%2Fmaker.test%2Ficon%2Ficon-256.jpg&name="))
            << redirect;
        EXPECT_NE(std::string::npos, redirect.find("&caption=" + caption + "%20Pellmora&description=")) << redirect;
        EXPECT_NE(std::string::npos, redirect.find("&redirect_uri=https%3A%2F%2Fsocial.test%2F")) << redirect;
        // One raw blank anywhere would show that a part, such as a table text, was added without
        // encoding.
        EXPECT_EQ(std::string::npos, redirect.find(' ')) << redirect;
        EXPECT_TRUE(network->feeds.empty()) << "a player not connected shares in the browser";

        // The same button now takes the other way: a connected player's share is posted through
        // the network object, not opened as a page.
        MoxelEngine::PlayerPrefs::SetInt(ostrac::String::Create("FacebookConnected"), 1);
        press(hud.buttonFacebookShare);
        // Checked with ASSERT because the lines below read feeds[0]. The count of one also shows
        // that the browser share before it posted nothing.
        ASSERT_EQ(1u, network->feeds.size());
        EXPECT_EQ("https://social.test/pellmora", network->feeds[0].link);
        // A post takes plain text, so the caption is expected here without the percent encoding of
        // the addresses.
        EXPECT_EQ("Yes! I just scored 1234 on level 2-2 in Pellmora", network->feeds[0].linkCaption);
        EXPECT_EQ(TableText("FB_LinkName"), network->feeds[0].linkName);
        EXPECT_EQ(TableText("FB_Description"), network->feeds[0].linkDescription);
        EXPECT_EQ("https://maker.test/icon/icon-256.jpg", network->feeds[0].picture);
        // The expected outcome is that nothing opens, so the wait runs its full length; a short
        // bound keeps the test quick.
        EXPECT_EQ("", opener.Opened(std::chrono::milliseconds(200))) << "the post opens no page";
        Facebook::FB::SetFixture(nullptr);
    });
}

// The accessories' ids as the shop profile stores them.
constexpr const char* kStoreAccessories[] = {"camera",    "scanner",      "toy",     "computer",
                                             "wallpaper", "aircondition", "musicbox"};

// Each line of the dialog has a text and a portrait in the dialog table.
void ExpectLinesWithPortraits(const char* dialog)
{
    // Reads the level's loaded tables, so this helper must run inside a level body.
    const int32_t lines = GuiGameControl::DialogLineCount(ostrac::String::Create(dialog));
    // With no lines the loop below does not run and would report nothing, so a missing count has
    // to fail here.
    EXPECT_GE(lines, 1) << dialog;
    for (int32_t line = 1; line <= lines; ++line)
    {
        // Lines count from 1 and the number is put straight after the name: "toy" gives "toy1",
        // "day2-" gives "day2-1".
        const std::string id = dialog + std::to_string(line);
        EXPECT_FALSE(TableText(id.c_str()).empty()) << id;
        // The table is searched from end to end for the id; an empty entry is skipped and does not
        // count as a match.
        bool portrait = false;
        auto& entries = *bookstore::DataManager::dialogConfig->dialog;
        for (int32_t i = 0; i < entries.Count(); ++i)
            portrait = portrait || (entries[i] && ostrac::Utf8(entries[i]->id) == id);
        EXPECT_TRUE(portrait) << id << " has no portrait";
    }
}

TEST_F(HudScene, EveryStoreAccessoryHasAFirstDayDialogWithAPortraitALine)
{
    level1::InLevel1([] {
        for (const char* accessory : kStoreAccessories)
            ExpectLinesWithPortraits(accessory);
    });
}

// The mornings of stages 2 to 4, the tutorial boy's seven steps and the
// disturbing customers' and the seasonal visitor's first visits.
constexpr const char* kDayDialogs[] = {
    "day2-",           "day3-",           "day4-",        "tutorial1-1-", "tutorial1-2-",     "tutorial1-3-",
    "tutorial1-4-",    "tutorial1-5-",    "tutorial1-6-", "tutorial1-7-", "DeliveryTutorial", "CryingTutorial",
    "SittingTutorial", "TalkingTutorial", "KidTutorial",  "SantaTutorial"};

TEST_F(HudScene, EveryMorningAndTutorialDialogHasItsLinesWithPortraits)
{
    level1::InLevel1([] {
        for (const char* dialog : kDayDialogs)
            ExpectLinesWithPortraits(dialog);
    });
}

// The second stage's morning dialog opens as the day starts and holds the
// clock and the spawning until each of its lines has been tapped away.
TEST_F(HudScene, TheMorningDialogHoldsTheDayUntilItsLinesAreTappedAway)
{
    level1::InLevel("Level1", 2, [] {
        GuiGameControl& hud = SceneHud();
        bookstore::GameManager& day = SceneDay();
        // The day starts once the curtains have opened.
        for (int frame = 0; frame < level1::FramesFor(5.0) && !Shown(hud.dialogPanel); ++frame)
            level1::Frames(1);
        // The loop above ends as soon as the panel shows or after five seconds, so this tells a
        // dialog that came from a wait that ran out.
        ASSERT_TRUE(Shown(hud.dialogPanel));
        EXPECT_EQ("day2-", ostrac::Utf8(hud.dialogID));
        EXPECT_EQ(TableText("day2-1"), LabelText(hud.dialogLabel));
        // The dialog's first frame pauses the day.
        level1::Frames(1);
        // Read after the pausing frame, since the clock may still move until then; both values are
        // the marks the long wait is compared with.
        const float clock = day.gameTime;
        const int32_t customers = day.countNPC;
        level1::Frames(level1::FramesFor(20.0));
        EXPECT_TRUE(day.isPause);
        // Compared exactly: a held clock is not advanced at all, so there is no rounding to allow
        // for.
        EXPECT_EQ(clock, day.gameTime);
        EXPECT_EQ(customers, day.countNPC) << "nobody comes in while the shop waits";
        TapHudButton("Dialog Frame");
        // One frame more than the tap's own two, so that the next line's text has been written
        // when the label is read.
        level1::Frames(1);
        EXPECT_EQ(TableText("day2-2"), LabelText(hud.dialogLabel));
        TapHudButton("Dialog Frame");
        level1::Frames(1);
        // The second tap ends the dialog, which shows that this one has exactly two lines.
        EXPECT_FALSE(Shown(hud.dialogPanel));
        EXPECT_FALSE(day.isPause);
        level1::Frames(level1::FramesFor(1.0));
        // A cleared flag alone would not show that play goes on, so the clock has to pass the
        // value it was held at.
        EXPECT_GT(day.gameTime, clock);
    });
}

TEST_F(HudScene, AnAccessorysDialogShowsItsLinesAndPortraitsWhilePlayStands)
{
    level1::InLevel1([] {
        GuiGameControl& hud = SceneHud();
        level1::Frames(level1::FramesFor(1.5));
        hud.OpenDialog(ostrac::String::Create("toy"));
        // The first frame pauses play and the second writes the line, so the label is not read
        // sooner.
        level1::Frames(2);
        EXPECT_TRUE(SceneDay().isPause);
        EXPECT_EQ(0.0f, MoxelEngine::Time::timeScale());
        EXPECT_EQ(TableText("toy1"), LabelText(hud.dialogLabel));
        // Compares the texture objects themselves. The first line is spoken with one character's
        // picture and the second with the other's, so a portrait that does not change with its
        // line is caught.
        EXPECT_EQ(hud.zidiPic[1].Get(), hud.characterImg->mainTexture().Get());
        // Calls the step directly, without a finger; the way through the camera is covered by the
        // morning dialog's test.
        hud.NextDialog();
        level1::Frames(1);
        EXPECT_EQ(TableText("toy2"), LabelText(hud.dialogLabel));
        EXPECT_EQ(hud.jillPic[1].Get(), hud.characterImg->mainTexture().Get());
        hud.NextDialog();
        level1::Frames(1);
        EXPECT_FALSE(Shown(hud.dialogPanel));
        EXPECT_FALSE(SceneDay().isPause);
        // Compared with the level's own scale, which the dialog has to give back, rather than with
        // a fixed number.
        EXPECT_EQ(bookstore::GameManager::gameTimeScale, MoxelEngine::Time::timeScale());
    });
}
}  // namespace hudscenetests
