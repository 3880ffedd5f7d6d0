/*
 * Draws the level's heads-up display from the state held by GameManager and runs the pause,
 * dialog, skill and result screens. Update does the work of each frame, while coroutines time the
 * longer sequences and talk to it through flags: ShowStar sets scoreRunning, showStar and
 * tagComeIn, and ResultStep and RevealStars act on them. Dialogs and the pause menu share isPause
 * and the time scale, so one must restore both before the other can start cleanly. Leaving the
 * level goes through MoveCurtain before a scene is loaded.
 */
#include "Managed/Game/Level/GuiGameControl.h"

#include <string>
#include <utility>
#include <vector>

#include "Managed/Engine/Animation.h"
#include "Managed/Engine/AnimationState.h"
#include "Managed/Engine/Application.h"
#include "Managed/Engine/Input.h"
#include "Managed/Engine/Material.h"
#include "Managed/Engine/Mathf.h"
#include "Managed/Engine/PlayerPrefs.h"
#include "Managed/Engine/Shader.h"
#include "Managed/Engine/YieldInstructions.h"
#include "Managed/Facebook/FB.h"
#include "Managed/Game/Data/DataManager.h"
#include "Managed/Game/Data/TextManager.h"
#include "Managed/Game/Level/LevelText.h"
#include "Managed/Game/LevelPlay/EventManager.h"
#include "Managed/Game/LevelPlay/GameManager.h"
#include "Managed/Game/Social/SocialAddresses.h"
#include "Managed/Toolkit/Controls/TweenPosition.h"
#include "Managed/Toolkit/Input/UIImageButton.h"

namespace bookstore
{
namespace
{
constexpr int32_t kHudLevelsPerChapter = 5;
constexpr float kBarFullWidth = 260.0f;
constexpr float kPopUpSeconds = 3.0f;
constexpr float kPopUpRise = 10.0f;
constexpr float kArrowRestY = 50.0f;
constexpr float kArrowSpeed = 10.0f;
constexpr float kArrowTravel = 5.0f;
// These four number the entries of uiBonusMoney and of addBonusMoney, which records the pop-ups
// already shown.
constexpr int32_t kHalfTargetPopUp = 0;
constexpr int32_t kThreeQuartersPopUp = 1;
constexpr int32_t kHappyTargetPopUp = 2;
constexpr int32_t kMoneyTargetPopUp = 3;
constexpr const char* kThiefDialog = "theif_event";
constexpr float kThiefShare = 0.2f;
// Skill 2 refills the customers' moods only this long after it starts.
constexpr float kHeartRefillSeconds = 0.2f;
constexpr float kPanelSlideSeconds = 1.0f;
constexpr float kResumeSeconds = 0.2f;
constexpr float kLeaveSeconds = 6.0f;
constexpr float kCurtainOpenX = 5.0f;
constexpr float kCurtainClosedX = 1.3f;
constexpr float kStarRevealSpeed = 5.0f;

// The meter's clip height for each disturbance from -2 to 4.
constexpr int32_t kLeastDisturbance = -2;
// Indexed by disturbance minus kLeastDisturbance, so the entry for 0 is the third, -10. Adding an
// entry at the front means lowering kLeastDisturbance as well.
constexpr float kMeterHeights[] = {-20.0f, -15.0f, -10.0f, 0.0f, 10.0f, 20.0f, 30.0f};

void SetCollider(const Ref<GameObject>& button, bool enabled)
{
    if (!Object::Exists(button.Get()))
        return;
    if (const Ref<Collider> collider = button->GetComponent<Collider>())
        collider->set_enabled(enabled);
}

void ShowTree(const Ref<GameObject>& object, bool shown)
{
    if (Object::Exists(object.Get()))
        object->SetActiveRecursively(shown);
}

// Whether the player owns special item i; a profile with fewer items has none.
bool HasSpecialItem(int32_t i)
{
    auto& items = *DataManager::shopProfile->specialItem;
    // A null entry counts as not owned, and so does any HasItem value other than 1.
    return i < items.Count() && items[i] != nullptr && items[i]->HasItem == 1;
}

void SetScaleX(const Ref<Transform>& transform, float x)
{
    if (!transform)
        return;
    Vector3 scale = transform->localScale();
    scale.x = x;
    transform->set_localScale(scale);
}

void SetTableText(const Ref<toolkit::UILabel>& label, const char* key)
{
    if (Object::Exists(label.Get()))
        label->set_text(TextManager::GetText(Str(key)));
}

std::string TableText(const char* key) { return ostrac::Utf8(TextManager::GetText(Str(key))); }

std::string ShareIcon() { return SocialSetting(SocialAddress::ShareIconFolder) + "icon-256.jpg"; }

void SetWidgetColor(const Ref<toolkit::UISlicedSprite>& sprite, const Color& color)
{
    if (sprite)
        sprite->set_color(color);
}

}  // namespace

void GuiGameControl::Start()
{
    GameManager::ReadGameDataForADirectStart();
    // Without this object gameManager stays unset, and Update returns before it draws anything.
    if (const Ref<GameObject> holder = GameObject::Find(Str("GameManager")))
        gameManager = holder->GetComponent<GameManager>();
    EventManager::OnEnterGameplay();
    SetSkillDeactive();
    if (happySprite)
        happyUI = happySprite->GetComponent<toolkit::UISlicedSprite>();
    if (moneySprite)
        moneyUI = moneySprite->GetComponent<toolkit::UISlicedSprite>();
    // The bars start invisible; FillBar gives them a colour with its own alpha from the first
    // Update on.
    for (const Ref<toolkit::UISlicedSprite>& bar : {happyUI, moneyUI})
        if (bar)
            bar->set_alpha(0.0f);
    SetTableText(askLabel, "AreYouSure");
    SetTableText(shareLabel, "TextShare");
}

void GuiGameControl::GreyOutSkill(int32_t i)
{
    SetCollider(skill[i], false);
    // Sprite names count from 1, so skill 0 gets "1C".
    const Ref<String> greyed = Str(std::to_string(i + 1) + "C");
    // All three states get the same sprite, otherwise hovering or pressing would bring the old
    // picture back.
    if (const Ref<toolkit::UIImageButton> button = skill[i]->GetComponent<toolkit::UIImageButton>())
    {
        button->normalSprite = greyed;
        button->hoverSprite = greyed;
        button->pressedSprite = greyed;
    }
    // The level-scene check makes the icon "Background" the button's first child.
    if (skill[i]->transform()->childCount() == 0)
        return;
    if (const Ref<toolkit::UISprite> icon = skill[i]->transform()->GetChild(0)->GetComponent<toolkit::UISprite>())
        icon->set_spriteName(greyed);
}

// Works in one direction only: skills without an item are greyed out, and owned ones are left as
// they are. Calling it again is harmless.
void GuiGameControl::SetSkillDeactive()
{
    for (int32_t i = 0; i < kSkills && i < skill.Length(); ++i)
        if (!HasSpecialItem(i) && Object::Exists(skill[i].Get()))
            GreyOutSkill(i);
}

// Spends the item behind the pressed button and starts its effect. The button is matched by object
// identity against skill, and its index there also selects the item, the activeSkill flag, the
// screen effect and the duration.
ostrac::Enumerator GuiGameControl::UseSkill(Ref<GameObject> button)
{
    if (!Object::Exists(gameManager.Get()) || gameManager->haveTutorial)
        co_return;
    int32_t used = -1;
    for (int32_t i = 0; i < kSkills && i < skill.Length(); ++i)
        if (button && skill[i].Get() == button.Get())
            used = i;
    // Refuses a button that is no skill, a skill still running and an item the player does not
    // have.
    if (used < 0 || gameManager->activeSkill[used] || !HasSpecialItem(used))
        co_return;
    // The flag is set and the item taken before the first wait, so a second press during that wait
    // fails the test above.
    gameManager->activeSkill[used] = true;
    (*DataManager::shopProfile->specialItem)[used]->HasItem = 0;
    DataManager::SaveData();
    if (used == GameManager::kCoinSkill)
        ShowCoinFX();
    if (Object::Exists(fullscreenFX[used].Get()))
        Object::Instantiate(Ref<Object>(fullscreenFX[used]), Vector3(0.5f, 0.5f, 100.0f), Quaternion::identity());
    if (used == GameManager::kStopTimeSkill && Object::Exists(fxStopTime.Get()))
        fxStopTime->SetActive(true);
    // The countdown is a coroutine of its own, so the refill wait below does not lengthen it.
    StartCoroutine(TimeUpSkill(used));
    if (used == GameManager::kHeartSkill)
    {
        co_yield WaitForSeconds::Create(kHeartRefillSeconds);
        gameManager->haveUseItemHeart = true;
    }
    // Greys the button just spent; for the heart skill this happens after the refill wait.
    SetSkillDeactive();
}

ostrac::Enumerator GuiGameControl::TimeUpSkill(int32_t index)
{
    // Seconds by skill index, in the order of the buttons: the second skill lasts 10, the others
    // 30.
    static constexpr float kSkillSeconds[kSkills] = {30.0f, 10.0f, 30.0f};
    co_yield WaitForSeconds::Create(kSkillSeconds[index]);
    if (Object::Exists(gameManager.Get()))
        gameManager->activeSkill[index] = false;
}

void GuiGameControl::ShowCoinFX()
{
    if (!Object::Exists(fxCoin.Get()) || !fxPoint)
        return;
    Object::Instantiate(Ref<Object>(fxCoin), fxPoint->position(), Quaternion::Euler(-90.0f, 0.0f, 0.0f));
}

void GuiGameControl::Update()
{
    if (!Object::Exists(gameManager.Get()))
        return;
    GameManager& day = *gameManager;
    // Turns the dial clockwise once over the day: at a GetGameTime of 0.25 the angle is -90
    // degrees.
    if (stageTime && day.wholeGameTime > 0.0f)
        stageTime->set_localEulerAngles(Vector3(0.0f, 0.0f, Mathf::Lerp(0.0f, -360.0f, day.GetGameTime())));
    if (Object::Exists(dialogPanel.Get()) && dialogPanel->activeSelf())
        DialogStep();
    // The first sign's own active state serves as the latch: once it is shown this block is
    // skipped, so the sound plays once.
    if (day.showCloseSign && Object::Exists(closeSign[0].Get()) && !closeSign[0]->activeSelf())
    {
        if (sfx && closeSound)
            sfx->PlayOneShot(closeSound.Get(), 1.0f);
        for (const Ref<GameObject>& sign : closeSign)
            ShowTree(sign, true);
    }
    // From the end of the day ResultStep runs every frame and the disturbance meter is no longer
    // updated.
    if (day.isTimeUp)
        ResultStep();
    else
        SetDisturbanceMeter();
    if (stageLevel && stageLevel.Length() >= 2)
    {
        if (stageLevel[0])
            stageLevel[0]->set_text(Str(std::to_string(GetLevel())));
        if (stageLevel[1])
            stageLevel[1]->set_text(Str(std::to_string(GetSubLevel())));
    }
    // The bars come before RaisePopUps, so a pop-up they show starts rising in the same frame.
    FillHappinessBar();
    FillMoneyBar();
    RaisePopUps();
    RevealStars();
    if (Input::GetKeyUp(KeyCode::Escape) && !day.isTimeUp)
        PauseGame();
}

void GuiGameControl::PlaySound(const Ref<AudioClip>& clip)
{
    if (sfx && clip)
        sfx->PlayOneShot(clip.Get(), 1.0f);
}

// The first call sets up the result screen under haveShowResult; the rest runs on every call and
// animates it. ShowStar, started in the first part, later raises the flags that the rest waits
// for.
void GuiGameControl::ResultStep()
{
    GameManager& day = *gameManager;
    if (!haveShowResult)
    {
        // Puts the clock at normal speed before ShowStar and the tweens start, whatever speed the
        // day was played at.
        Time::set_timeScale(1.0f);
        haveShowResult = true;
        ShowTree(blackFadeScreen, true);
        if (Object::Exists(resultPanel.Get()))
            toolkit::TweenPosition::Begin(resultPanel.Get(), kPanelSlideSeconds, Vector3(0.0f, 0.0f, 0.0f))->method =
                toolkit::UITweener::Method::EaseOut;
        if (labelTip)
            labelTip->set_text(Str(std::to_string(day.addMoney)));
        StartCoroutine(ShowStar());
        if (Object::Exists(resultStar.Get()))
            if (const Ref<Animation> spin = resultStar->GetComponent<Animation>())
            {
                spin->Stop();
                spin->Play(Str("StarResult"));
            }
        destinationScore = day.totalScore;
        EventManager::OnEnterResult();
        PlaySound(showResultSound);
    }
    if (scoreRunning)
    {
        // Each frame blends from the score already shown, so the count speeds up. Aiming 100 past
        // the goal keeps the integer truncation from stalling it just short. For a goal of 1000
        // and a score of 0, 0.2 seconds in gives a factor of 0.1 and shows 110; after two seconds
        // the factor is 1 and the goal is surely passed.
        if (score < destinationScore)
            score = static_cast<int32_t>(Mathf::Lerp(static_cast<float>(score),
                                                     static_cast<float>(destinationScore) + 100.0f,
                                                     (Time::time() - startResult) * 0.5f));
        // Cuts the overshoot back to the exact total and ends the count for good.
        if (score >= destinationScore && !stopRunning)
        {
            stopRunning = true;
            scoreRunning = false;
            score = destinationScore;
        }
    }
    // Cleared at once, so the tag's slide begins a single time for each time ShowStar sets the
    // flag.
    if (tagComeIn)
    {
        tagComeIn = false;
        if (Object::Exists(tipTag.Get()))
            toolkit::TweenPosition::Begin(tipTag.Get(), kPanelSlideSeconds, Vector3(-100.0f, -190.0f, 0.0f))->method =
                toolkit::UITweener::Method::EaseOut;
    }
    if (uiPanel)
        for (int32_t i = 0; i < uiPanel.Length() && i < 2; ++i)
            ShowTree(uiPanel[i], false);
    // Turns 60 degrees a second and wraps at 359, about one turn in six seconds.
    if (Object::Exists(resultStar.Get()))
        resultStar->transform()->set_localEulerAngles(Vector3(0.0f, 0.0f, Mathf::Repeat(Time::time() * 60.0f, 359.0f)));
    // The width swings between 281 and 311 in one second each way, the height between 84 and 92 in
    // 0.8 seconds, so the two drift out of step.
    if (resultTile)
        resultTile->set_localScale(Vector3(281.0f + Mathf::PingPong(Time::time() * 30.0f, 30.0f),
                                           84.0f + Mathf::PingPong(Time::time() * 10.0f, 8.0f), 1.0f));
    // Holds pointers to the label fields, any of which may be unset. Happiness and money show
    // their totals at once, while score is the running count.
    const std::pair<const Ref<toolkit::UILabel>*, int32_t> shown[] = {
        {&happyLabel, day.totalHappy}, {&moneyLabel, day.totalMoney}, {&scoreLabel, score}};
    for (const auto& [label, value] : shown)
        if (*label)
            (*label)->set_text(Str(std::to_string(value)));
}

// Slides the clip window of the star panel towards the position of the star being revealed. At a
// frame of 0.02 seconds the factor is 0.1, so going from -240 to -120 the first step covers 12
// units and later ones less.
void GuiGameControl::RevealStars()
{
    static constexpr float kStarClipX[kStars] = {-240.0f, -120.0f, 0.0f};
    if (!starPanel)
        return;
    for (int32_t k = 0; k < kStars; ++k)
    {
        // ShowStar clears the previous flag when it sets the next; two flags set together would
        // pull the one clip range both ways.
        if (!showStar[k])
            continue;
        Vector4 clip = starPanel->clipRange();
        clip.x = Mathf::Lerp(clip.x, kStarClipX[k], kStarRevealSpeed * Time::deltaTime());
        starPanel->set_clipRange(clip);
    }
}

// Times the result screen. The score starts counting after one second and the first star begins
// 1.5 seconds later. With three stars the tag comes in at five seconds and the button returns at
// six; with none these happen at 2.5 and 3.5.
ostrac::Enumerator GuiGameControl::ShowStar()
{
    ShowTree(buttonNextToShare, false);
    co_yield WaitForSeconds::Create(1.0f);
    scoreRunning = true;
    // Set together with scoreRunning, because ResultStep measures the count's progress from this
    // time.
    startResult = Time::time();
    co_yield WaitForSeconds::Create(0.5f);
    co_yield WaitForSeconds::Create(1.0f);
    const int32_t stars = gameManager->StarsOfTheDay();
    for (int32_t k = 0; k < stars; ++k)
    {
        showStar[k] = true;
        // Hands the clip range over to this star. The last star's flag stays set, so the window
        // comes to rest there.
        if (k > 0)
            showStar[k - 1] = false;
        co_yield WaitForSeconds::Create(0.5f);
        ShowTree(star[k], true);
        if (k + 1 < stars)
            co_yield WaitForSeconds::Create(0.5f);
    }
    tagComeIn = true;
    co_yield WaitForSeconds::Create(1.0f);
    ShowTree(buttonNextToShare, true);
}

// Handles the buttons of the result and share panels, told apart by object identity. The two that
// change panels slide one out and bring the next in; the others open a page or a share dialog.
ostrac::Enumerator GuiGameControl::ClickButton(Ref<GameObject> button)
{
    // A null button would otherwise match the first button field that is unset.
    if (!button)
        co_return;
    if (button.Get() == buttonNextToShare.Get())
    {
        PlaySound(slideSound);
        // Hidden until the slide has finished, so the next step cannot be pressed while the panels
        // are still moving.
        ShowTree(buttonNextToMood, false);
        if (Object::Exists(sharePanel.Get()))
            toolkit::TweenPosition::Begin(sharePanel.Get(), kPanelSlideSeconds, Vector3(0.0f, 0.0f, 0.0f))->method =
                toolkit::UITweener::Method::EaseOut;
        if (Object::Exists(resultPanel.Get()))
            toolkit::TweenPosition::Begin(resultPanel.Get(), kPanelSlideSeconds, Vector3(5000.0f, 0.0f, 0.0f))->method =
                toolkit::UITweener::Method::EaseIn;
        co_yield WaitForSeconds::Create(kPanelSlideSeconds);
        ShowTree(buttonNextToMood, true);
    }
    else if (button.Get() == buttonNextToMood.Get())
    {
        PlaySound(slideSound);
        if (Object::Exists(sharePanel.Get()))
            toolkit::TweenPosition::Begin(sharePanel.Get(), kPanelSlideSeconds, Vector3(5000.0f, 0.0f, 0.0f))->method =
                toolkit::UITweener::Method::EaseIn;
        StartCoroutine(ShowMood());
    }
    else if (button.Get() == buttonFacebook.Get())
        OpenCheckedAddress(SocialSetting(SocialAddress::GamePageRedirect), "ClickButton");
    else if (button.Get() == buttonFacebookShare.Get())
    {
        // Only the key's presence counts, not its value. Without it the share goes through a web
        // address instead of the Facebook call.
        if (!PlayerPrefs::HasKey(Str("FacebookConnected")))
        {
            RedirectShareFacebook();
            co_return;
        }
        const Ref<String> none = Str("");
        Facebook::FB::Feed(none, Str(SocialSetting(SocialAddress::GamePage)), Str(TableText("FB_LinkName")),
                           Str(ScoreCaption() + " Pellmora"), Str(TableText("FB_Description")), Str(ShareIcon()), none,
                           none, none, none, nullptr);
    }
    else if (button.Get() == buttonTwitter.Get())
        OpenCheckedAddress(SocialSetting(SocialAddress::MicroblogPage), "ClickButton");
    else if (button.Get() == buttonTwitterShare.Get())
        OpenCheckedAddress(AddressWithQuery(SocialSetting(SocialAddress::MicroblogShare),
                                            {{"text", ScoreCaption()}, {"hashtags", "Pellmora"}}),
                           "ClickButton");
}

// The sentence ends open at "in": the Facebook shares append the game's name, and the microblog
// share sends it as a hashtag. Selected level 7 reads as "level 2-2". Without a GameManager the
// score is 0.
std::string GuiGameControl::ScoreCaption() const
{
    const int32_t total = Object::Exists(gameManager.Get()) ? gameManager->totalScore : 0;
    return "Yes! I just scored " + std::to_string(total) + " on level " + std::to_string(GetLevel()) + "-" +
           std::to_string(GetSubLevel()) + " in";
}

// Gives the feed dialog the same link, texts and picture as the direct call in ClickButton, but as
// query parameters of an address. A change to one share needs the same change in the other.
void GuiGameControl::RedirectShareFacebook()
{
    const std::vector<std::pair<std::string, std::string>> query = {
        {"app_id", SocialSetting(SocialAddress::ApplicationId)},
        {"link", SocialSetting(SocialAddress::GamePage)},
        {"picture", ShareIcon()},
        {"name", TableText("FB_LinkName")},
        {"caption", ScoreCaption() + " Pellmora"},
        {"description", TableText("FB_Description")},
        {"redirect_uri", SocialSetting(SocialAddress::SocialHome)},
    };
    OpenCheckedAddress(AddressWithQuery(SocialSetting(SocialAddress::FeedDialog), query), "RedirectShareFacebook");
}

// Shows the guide's reaction to the day and then leaves for the menu without another press, since
// it ends by starting LoadScene.
ostrac::Enumerator GuiGameControl::ShowMood()
{
    co_yield WaitForSeconds::Create(0.5f);
    if (Object::Exists(moodPanel.Get()))
    {
        // Only y is changed, so the panel moves into view vertically and keeps its x and z.
        Vector3 position = moodPanel->transform()->localPosition();
        position.y = 0.0f;
        moodPanel->transform()->set_localPosition(position);
    }
    const GameManager& day = *gameManager;
    const bool low = day.totalHappy < day.starLevel2;
    if (Object::Exists(resultZidi.Get()))
        if (const Ref<Animation> guide = resultZidi->GetComponent<Animation>())
        {
            const Ref<String> clip = Str(low ? "sad" : "Happy");
            if (const Ref<AnimationState> state = guide->GetState(clip))
                state->set_wrapMode(WrapMode::Loop);
            guide->Play(clip);
        }
    // With starLevel2 at 50 and starLevel3 at 80, a happiness of 40 plays failSound, 60 happySound
    // and 80 happySound2. The "Happy" clip goes with both of the latter.
    PlaySound(low ? failSound : day.totalHappy < day.starLevel3 ? happySound : happySound2);
    StartCoroutine(LoadScene(Str("NewMenu")));
}

void GuiGameControl::PauseGame()
{
    // A dialog sets isPause too, so the pause menu cannot open on top of one.
    if (!Object::Exists(gameManager.Get()) || gameManager->isPause)
        return;
    EventManager::OnPause();
    gameManager->isPause = true;
    ShowTree(pausePanel, true);
    Time::set_timeScale(0.0f);
}

// Undoes PauseGame in two steps: the clock and the panel at once, isPause a moment later. Until
// then scripts that read isPause still see a paused game, and a new PauseGame is refused.
ostrac::Enumerator GuiGameControl::ResumeGame()
{
    if (!Object::Exists(gameManager.Get()) || !gameManager->isPause)
        co_return;
    EventManager::OnUnpause();
    // Must come before the wait below, which runs on game time and would not end at a time scale
    // of 0.
    Time::set_timeScale(GameManager::gameTimeScale);
    ShowTree(pausePanel, false);
    co_yield WaitForSeconds::Create(kResumeSeconds);
    gameManager->isPause = false;
}

// Remembers which action the confirm panel is asking about. ClickConfirm acts on "Restart" and
// "Quit" and ignores other words, so the spelling must match there.
void GuiGameControl::AskToConfirm(const char* what)
{
    if (!Object::Exists(gameManager.Get()) || !gameManager->isPause)
        return;
    ShowTree(confirmPanel, true);
    confirm = Str(what);
}

ostrac::Enumerator GuiGameControl::ClickConfirm(Ref<GameObject> button)
{
    // The answer is recognised by the button object's name, so renaming "ButtonYes" or "ButtonNo"
    // in the scene breaks the panel. A null button gives a name that matches neither.
    const std::string pressed = button ? ostrac::Utf8(button->name()) : std::string();
    if (pressed == "ButtonNo")
    {
        ShowTree(confirmPanel, false);
        confirm = Str("");
        co_return;
    }
    // doorClosing stays set while the curtain moves, so a second Yes cannot load the level twice.
    if (pressed != "ButtonYes" || doorClosing)
        co_return;
    const std::string what = ostrac::Utf8(confirm);
    if (what == "Restart")
    {
        doorClosing = true;
        // The pause has stopped the clock, and the curtain's waits need it running.
        Time::set_timeScale(GameManager::gameTimeScale);
        co_yield StartCoroutine(MoveCurtain(0));
        gameManager->isPause = false;
        EventManager::OnRestartGameplay();
        Application::LoadLevel(Application::loadedLevel());
    }
    else if (what == "Quit")
    {
        doorClosing = true;
        // The menu is entered at normal speed, whereas a restart goes back to gameTimeScale.
        Time::set_timeScale(1.0f);
        co_yield StartCoroutine(MoveCurtain(0));
        ShowTree(pausePanel, false);
        gameManager->isPause = false;
        EventManager::OnExitGameplay();
        Application::LoadLevel(Str("NewMenu"));
    }
}

// Opens the curtain for a non-zero slideIn and closes it for 0. Opening ends with the tween and
// removes the screen filter. Closing puts the filter up first and takes one second longer than the
// tween, with the loading picture appearing halfway through that second.
ostrac::Enumerator GuiGameControl::MoveCurtain(int32_t slideIn)
{
    const bool opening = slideIn != 0;
    if (!opening)
    {
        doorClosing = true;
        ShowTree(screenFilter, true);
    }
    const float reach = opening ? kCurtainOpenX : kCurtainClosedX;
    // curtainMoveSpeed is a duration in seconds despite its name: the tweens take it and the wait
    // below matches it, so a larger value moves the curtain more slowly.
    if (Object::Exists(leftCurtain.Get()))
        toolkit::TweenPosition::Begin(leftCurtain.Get(), curtainMoveSpeed, Vector3(reach, 0.0f, 0.0f));
    if (Object::Exists(rightCurtain.Get()))
        toolkit::TweenPosition::Begin(rightCurtain.Get(), curtainMoveSpeed, Vector3(-reach, 0.0f, 0.0f));
    co_yield WaitForSeconds::Create(curtainMoveSpeed);
    if (opening)
    {
        ShowTree(screenFilter, false);
        co_return;
    }
    PlaySound(loadingSound);
    co_yield WaitForSeconds::Create(0.5f);
    ShowTree(loadingImg, true);
    co_yield WaitForSeconds::Create(0.5f);
}

// Leaves the level after a delay that lets the mood animation play. With a curtainMoveSpeed of 1
// the scene loads eight seconds after the call: six of delay, one of tween and one of loading
// picture.
ostrac::Enumerator GuiGameControl::LoadScene(Ref<String> sceneName)
{
    // Set before the delay, so ClickConfirm ignores a Yes during the whole departure.
    doorClosing = true;
    co_yield WaitForSeconds::Create(kLeaveSeconds);
    co_yield StartCoroutine(MoveCurtain(0));
    EventManager::OnExitGameplay();
    Application::LoadLevel(sceneName);
}

// Moves an open dialog through three stages, one call a frame. The first call finds isPause clear
// and freezes the game, later calls show the current line while countingDialog is below
// dialogCount, and the last one closes the panel and restores everything the first one changed.
void GuiGameControl::DialogStep()
{
    GameManager& day = *gameManager;
    if (arrowDialog)
    {
        Vector3 position = arrowDialog->localPosition();
        // Uses real time because the dialog holds game time at 0. The arrow moves between 50 and
        // 55 and back once a second.
        position.y = kArrowRestY + Mathf::PingPong(Time::realtimeSinceStartup() * kArrowSpeed, kArrowTravel);
        arrowDialog->set_localPosition(position);
    }
    if (!day.isPause)
    {
        day.isPause = true;
        ShowTree(pauseButton, false);
        Time::set_timeScale(0.0f);
        // A count of 0 makes the next call close the dialog again.
        dialogCount = DialogLineCount(dialogID);
        LockSkills(true);
    }
    else if (countingDialog < dialogCount)
        ShowLine();
    else
    {
        day.isPause = false;
        Time::set_timeScale(GameManager::gameTimeScale);
        dialogPanel->SetActive(false);
        ShowTree(pauseButton, true);
        LockSkills(false);
    }
}

// Shows the line countingDialog points at, with its speaker's picture. Line keys count from 1:
// with countingDialog 0 the thief dialog reads "theif_event1".
void GuiGameControl::ShowLine()
{
    const Ref<String> line = Str(ostrac::Utf8(dialogID) + std::to_string(countingDialog + 1));
    SetCharacterPicture(line);
    if (!dialogLabel)
        return;
    std::string text = ostrac::Utf8(TextManager::GetText(line));
    // This dialog names a sum, a fifth of the day's money target with the fraction dropped: 1000
    // gives 200 and 999 gives 199.
    if (ostrac::Utf8(dialogID) == kThiefDialog)
        text = FillMoneyMark(text, static_cast<int32_t>(static_cast<float>(gameManager->moneyTarget) * kThiefShare));
    dialogLabel->set_text(Str(text));
}

int32_t GuiGameControl::DialogLineCount(const Ref<String>& id)
{
    // The entry numbered 0 holds the number of lines instead of a line, which is why ShowLine
    // starts at 1.
    const std::optional<int32_t> count =
        ParseDialogLineCount(ostrac::Utf8(TextManager::GetText(Str(ostrac::Utf8(id) + "0"))));
    if (count)
        return *count;
    Debug::LogError(("The dialog '" + ostrac::Utf8(id) + "' has no line count; it shows no lines").c_str());
    return 0;
}

// Passing false does not unlock everything: a skill without its item stays disabled, as
// GreyOutSkill left it.
void GuiGameControl::LockSkills(bool all)
{
    for (int32_t i = 0; i < kSkills && i < skill.Length(); ++i)
        SetCollider(skill[i], !all && HasSpecialItem(i));
}

// Three disturbing customers and one happy item make 2, which is index 4 and a height of 10.
// Outside -2 to 4 the meter keeps its last height.
void GuiGameControl::SetDisturbanceMeter()
{
    const int32_t disturbance = gameManager->disturbNPCInScene - gameManager->countItemHappy;
    const int32_t at = disturbance - kLeastDisturbance;
    if (!thermometer || at < 0 || at >= static_cast<int32_t>(std::size(kMeterHeights)))
        return;
    Vector4 clip = thermometer->clipRange();
    clip.y = kMeterHeights[at];
    thermometer->set_clipRange(clip);
}

// Draws one bar and returns its filled share from 0 to 1. A value of 30 with a target of 120 gives
// 0.25 and a width of 65.
float GuiGameControl::FillBar(int32_t& value, int32_t target, const Ref<Transform>& bar,
                              const Ref<toolkit::UISlicedSprite>& sprite, const BarColors& colors)
{
    if (value <= 0)
    {
        // value is a reference to the GameManager's own total, so a negative total is really reset
        // to 0 here and not just drawn that way.
        value = 0;
        SetScaleX(bar, 0.0f);
        SetWidgetColor(sprite, colors.empty);
        return 0.0f;
    }
    // Together with the test above this means target is above 0 in the division. A positive value
    // with a target of 0 or less counts as full.
    if (value < target)
    {
        const float filled = static_cast<float>(value) / static_cast<float>(target);
        SetScaleX(bar, filled * kBarFullWidth);
        SetWidgetColor(sprite, colors.partly(filled));
        return filled;
    }
    SetScaleX(bar, kBarFullWidth);
    SetWidgetColor(sprite, colors.full);
    return 1.0f;
}

void GuiGameControl::FillHappinessBar()
{
    // The colour deepens as the bar fills: at one half, green and blue are down to 0.25. An empty
    // bar has alpha 0 and is invisible.
    static const BarColors kHappyColors = {
        Color(1.0f, 0.5f, 0.5f, 0.0f),
        [](float filled) { return Color(1.0f, 0.5f - filled / 2.0f, 0.5f - filled / 2.0f, 1.0f); },
        Color(1.0f, 0.0f, 0.0f)};
    const float filled = FillBar(gameManager->totalHappy, gameManager->happyTarget, happySprite, happyUI, kHappyColors);
    if (filled >= 1.0f)
        ShowPopUp(kHappyTargetPopUp);
    else if (filled >= 0.5f)
    {
        // Called every frame from one half upwards; ShowPopUp shows each pop-up once. At 0.8 both
        // this one and the three-quarters one have been asked for, while a jump straight to full
        // skips them.
        ShowPopUp(kHalfTargetPopUp);
        if (filled >= 0.75f)
            ShowPopUp(kThreeQuartersPopUp);
    }
}

void GuiGameControl::FillMoneyBar()
{
    static const BarColors kMoneyColors = {Color(1.0f, 0.8f, 0.5f, 0.0f),
                                           [](float filled) { return Color(1.0f, 0.8f, 0.5f - filled / 2.0f); },
                                           Color(1.0f, 0.8f, 0.0f)};
    GameManager& day = *gameManager;
    const float filled = FillBar(day.totalMoney, day.moneyTarget, moneySprite, moneyUI, kMoneyColors);
    // getSpecialBonus is set only along with its pop-up. If that object is missing the flag stays
    // clear.
    if (filled >= 1.0f && !day.getSpecialBonus && Object::Exists(uiBonusMoney[kMoneyTargetPopUp].Get()))
    {
        ShowPopUp(kMoneyTargetPopUp);
        day.getSpecialBonus = true;
    }
}

// Shows a pop-up once and schedules its destruction. A missing object returns before addBonusMoney
// is marked, so RaisePopUps can take a marked entry as one that has been shown.
void GuiGameControl::ShowPopUp(int32_t i)
{
    if (addBonusMoney[i] || !Object::Exists(uiBonusMoney[i].Get()))
        return;
    addBonusMoney[i] = true;
    uiBonusMoney[i]->SetActiveRecursively(true);
    Object::Destroy(Ref<Object>(uiBonusMoney[i]), kPopUpSeconds);
}

void GuiGameControl::RaisePopUps()
{
    for (int32_t i = 0; i < kBonusPopUps; ++i)
    {
        // The object is gone three seconds after it was shown while its mark remains, so existence
        // is tested again here. By then it has risen about 30 units.
        if (!addBonusMoney[i] || !Object::Exists(uiBonusMoney[i].Get()))
            continue;
        const Ref<Transform> popUp = uiBonusMoney[i]->transform();
        Vector3 position = popUp->localPosition();
        position.y += kPopUpRise * Time::deltaTime();
        popUp->set_localPosition(position);
    }
}

// Fills in the first line before the panel becomes active, so the previous dialog's text does not
// appear. The game is frozen later, by the first DialogStep that sees the panel.
void GuiGameControl::OpenDialog(const Ref<String>& id)
{
    dialogID = id;
    countingDialog = 0;
    Debug::Log("Dialog {}", id);
    ShowLine();
    if (Object::Exists(dialogPanel.Get()))
        dialogPanel->SetActive(true);
}

// Sets the portrait for one line by finding its id in the dialog configuration. The first matching
// entry wins, and without a match the picture and characterID stay as they were.
void GuiGameControl::SetCharacterPicture(const Ref<String>& id)
{
    const std::string wanted = ostrac::Utf8(id);
    auto& entries = *DataManager::dialogConfig->dialog;
    for (int32_t i = 0; i < entries.Count(); ++i)
    {
        if (entries[i] == nullptr || ostrac::Utf8(entries[i]->id) != wanted)
            continue;
        const Ref<Material> material = Material::Create(Shader::Find(Str("Unlit/Transparent")).Get());
        if (const std::optional<PortraitPicture> picture = FindPortrait(ostrac::Utf8(entries[i]->NPC)))
        {
            const ostrac::Array<Ref<Texture>>& pictures = picture->jill ? jillPic : zidiPic;
            // An index past the end, or a speaker without a portrait, leaves the new material
            // without a texture.
            if (pictures && picture->index < pictures.Length())
                material->set_mainTexture(pictures[picture->index].Get());
        }
        characterID = entries[i]->NPC;
        Debug::Log("Portrait {}", characterID);
        if (characterImg)
            characterImg->set_material(material);
        return;
    }
}

// Selected levels count from 1, so 1 is taken off before dividing and added back after: levels 1
// to 5 are chapter 1, and level 6 starts chapter 2.
int32_t GuiGameControl::GetLevel()
{
    return (PlayerPrefs::GetInt(Str("SelectedLevel")) - 1) / kHudLevelsPerChapter + 1;
}

int32_t GuiGameControl::GetSubLevel()
{
    // The position within the chapter, also from 1: level 5 gives 5, level 6 gives 1 and level 7
    // gives 2.
    return (PlayerPrefs::GetInt(Str("SelectedLevel")) - 1) % kHudLevelsPerChapter + 1;
}

}  // namespace bookstore

OSTRAC_GAME_CLASS(bookstore::GuiGameControl, MoxelEngine::MonoBehaviour)
{
    OSTRAC_FIELDS(stageTime, stageLevel, happySprite, moneySprite, arrowDialog, characterImg, dialogPanel, dialogLabel,
                  pauseButton, skill, thermometer, countingDialog, dialogID, zidiPic, jillPic, curtainMoveSpeed,
                  doorClosing, fullscreenFX, fxStopTime, fxCoin, fxPoint, closeSign, uiBonusMoney, sfx, closeSound);
    OSTRAC_FIELDS(blackFadeScreen, resultPanel, resultTile, resultStar, resultZidi, happyLabel, moneyLabel, scoreLabel,
                  star, starPanel, moodPanel, uiPanel, pausePanel, confirmPanel, sharePanel, screenFilter, leftCurtain,
                  rightCurtain, loadingImg, buttonNextToShare, buttonNextToMood, buttonFacebook, buttonFacebookShare,
                  buttonTwitter, buttonTwitterShare, askLabel, shareLabel, labelTip, tipTag, showResultSound,
                  slideSound, loadingSound, happySound, happySound2, failSound);
    OSTRAC_METHOD(UseSkill);
    OSTRAC_METHOD(MoveCurtain);
    OSTRAC_METHOD(LoadScene);
    OSTRAC_METHOD(PauseGame);
    OSTRAC_METHOD(ResumeGame);
    OSTRAC_METHOD(RestartGame);
    OSTRAC_METHOD(QuitGame);
    OSTRAC_METHOD(ClickConfirm);
    OSTRAC_METHOD(ClickButton);
    OSTRAC_METHOD(ShowStar);
    OSTRAC_METHOD(ShowMood);
    OSTRAC_METHOD(RedirectShareFacebook);
    OSTRAC_METHOD(TimeUpSkill);
    OSTRAC_METHOD(NextDialog);
}
