// GuiGameControl: the level's HUD on "UI_Game_Root". Each frame it turns
// the clock hand with the day, runs the open character dialog line by line
// while play stands still, drops the closed signs at time-up, sets the
// disturbance meter, shows the chapter and level numbers and fills the
// happiness and money bars with their bonus pop-ups. It owns the dialogs
// the day loop opens, the skills, the curtains, the pause panel with its
// confirmation, and the day's result, which ends in the level-select menu.
#pragma once

#include <cstdint>
#include <string>

#include "Managed/Engine/AudioClip.h"
#include "Managed/Engine/AudioSource.h"
#include "Managed/Engine/Texture.h"
#include "Managed/Game/GameScript.h"
#include "Managed/Toolkit/Core/UIPanel.h"
#include "Managed/Toolkit/Widgets/UILabel.h"
#include "Managed/Toolkit/Widgets/UISlicedSprite.h"
#include "Managed/Toolkit/Widgets/UITexture.h"

namespace bookstore
{
class GameManager;

class GuiGameControl : public MonoBehaviour
{
public:
    static constexpr int32_t kSkills = 3;
    static constexpr int32_t kBonusPopUps = 4;
    static constexpr int32_t kCloseSigns = 2;
    static constexpr int32_t kStars = 3;

    // Finds the level manager, greys out the skills the player has no
    // special item for and hides both bars.
    void Start();
    void Update();

    // Opens dialog `id` at its first line: its portrait and text shown and
    // its panel active; the next frame's dialog step pauses play.
    void OpenDialog(const Ref<String>& id);
    // The dialog panel's next button.
    void NextDialog() { ++countingDialog; }
    // Shows the portrait the dialog table gives line `id`; a line without
    // an entry changes nothing.
    void SetCharacterPicture(const Ref<String>& id);
    // The chapter of the selected level, and the level within its chapter.
    static int32_t GetLevel();
    static int32_t GetSubLevel();
    // The number of lines of dialog `id`, from its text `id` + "0"; a text
    // that is missing or not a decimal integer is logged and counts 0, so
    // the dialog closes on the frame after it paused play.
    static int32_t DialogLineCount(const Ref<String>& id);
    // The skill buttons' handler: fires the pressed button's skill unless
    // the tutorial boy's day runs, the skill runs already or the player has
    // not its special item, which it consumes.
    ostrac::Enumerator UseSkill(Ref<GameObject> button);
    // Ends skill `index` (0-2) after its game seconds.
    ostrac::Enumerator TimeUpSkill(int32_t index);
    // Greys out the buttons of the skills whose special item the player
    // has not (also those the profile lists no item for).
    void SetSkillDeactive();
    // The coin burst at fxPoint.
    void ShowCoinFX();
    // Non-zero opens the curtains (the day's opening waits for it), zero
    // closes them behind the loading picture.
    ostrac::Enumerator MoveCurtain(int32_t slideIn);
    // Leaves the level for that scene six seconds on, behind the curtains.
    ostrac::Enumerator LoadScene(Ref<String> sceneName);

    // The pause panel; the escape key opens it too, unless the day is over.
    void PauseGame();
    ostrac::Enumerator ResumeGame();
    // Ask for confirmation, only while paused.
    void RestartGame() { AskToConfirm("Restart"); }
    void QuitGame() { AskToConfirm("Quit"); }
    // "ButtonNo" closes the confirmation; "ButtonYes" restarts or quits
    // once: the curtains closing ignore a second press.
    ostrac::Enumerator ClickConfirm(Ref<GameObject> button);
    // The result's next buttons (to the share panel, then to the mood
    // screen) and the share panel's four: the game's page on the social
    // network, a post of the day's score there (the browser's share page for
    // a player not connected), the microblog's page and a share on it.
    ostrac::Enumerator ClickButton(Ref<GameObject> button);
    // The social network's share page in the browser, with the day's score.
    void RedirectShareFacebook();
    // The result's score count-up and star reveal, one star after another.
    ostrac::Enumerator ShowStar();
    // The guide's mood after the day, then back to the menu.
    ostrac::Enumerator ShowMood();

    Ref<Transform> stageTime;
    ostrac::Array<Ref<toolkit::UILabel>> stageLevel;
    Ref<Transform> happySprite, moneySprite;
    Ref<Transform> arrowDialog;
    Ref<toolkit::UITexture> characterImg;
    Ref<GameObject> dialogPanel;
    Ref<toolkit::UILabel> dialogLabel;
    Ref<GameObject> pauseButton;
    ostrac::Array<Ref<GameObject>> skill = ostrac::Array<Ref<GameObject>>::Create(kSkills);
    Ref<toolkit::UIPanel> thermometer;
    int32_t countingDialog = 0;
    Ref<String> dialogID;
    ostrac::Array<Ref<Texture>> zidiPic, jillPic;
    float curtainMoveSpeed = 1.0f;
    bool doorClosing = false;
    ostrac::Array<Ref<GameObject>> closeSign = ostrac::Array<Ref<GameObject>>::Create(kCloseSigns);
    ostrac::Array<Ref<GameObject>> uiBonusMoney = ostrac::Array<Ref<GameObject>>::Create(kBonusPopUps);
    ostrac::Array<Ref<GameObject>> fullscreenFX = ostrac::Array<Ref<GameObject>>::Create(kSkills);
    Ref<GameObject> fxStopTime;
    Ref<GameObject> fxCoin;
    Ref<Transform> fxPoint;
    Ref<GameObject> blackFadeScreen, resultPanel;
    Ref<Transform> resultTile;
    Ref<GameObject> resultStar, resultZidi;
    Ref<toolkit::UILabel> happyLabel, moneyLabel, scoreLabel;
    ostrac::Array<Ref<GameObject>> star = ostrac::Array<Ref<GameObject>>::Create(kStars);
    Ref<toolkit::UIPanel> starPanel;
    Ref<GameObject> moodPanel;
    ostrac::Array<Ref<GameObject>> uiPanel;
    Ref<GameObject> pausePanel, confirmPanel, sharePanel;
    Ref<GameObject> screenFilter, leftCurtain, rightCurtain, loadingImg;
    Ref<GameObject> buttonNextToShare, buttonNextToMood;
    Ref<GameObject> buttonFacebook, buttonFacebookShare, buttonTwitter, buttonTwitterShare;
    Ref<toolkit::UILabel> askLabel, shareLabel;
    Ref<toolkit::UILabel> labelTip;
    Ref<GameObject> tipTag;
    Ref<MoxelEngine::AudioSource> sfx;
    Ref<MoxelEngine::AudioClip> showResultSound, slideSound, loadingSound, happySound, happySound2, failSound,
        closeSound;

private:
    OSTRAC_REGISTRATION_ACCESS;
    void GreyOutSkill(int32_t i);
    void AskToConfirm(const char* what);
    void ResultStep();
    void RevealStars();
    void PlaySound(const Ref<MoxelEngine::AudioClip>& clip);
    // "Yes! I just scored <score> on level <chapter>-<level> in" as shared.
    std::string ScoreCaption() const;
    void DialogStep();
    void ShowLine();
    // Enables the collider of every skill button whose special item the
    // player has, disables the others'; `all` false disables every one.
    void LockSkills(bool all);
    void SetDisturbanceMeter();
    struct BarColors
    {
        Color empty;
        Color (*partly)(float filled);
        Color full;
    };
    // Fills a bar by value against target and answers the fraction filled:
    // 0 for a value of at most 0 (which is reset to 0), 1 from the target on.
    static float FillBar(int32_t& value, int32_t target, const Ref<Transform>& bar,
                         const Ref<toolkit::UISlicedSprite>& sprite, const BarColors& colors);
    void FillHappinessBar();
    void FillMoneyBar();
    // Shows pop-up i once, to be destroyed after its time.
    void ShowPopUp(int32_t i);
    void RaisePopUps();

    Ref<GameManager> gameManager;
    Ref<toolkit::UISlicedSprite> happyUI, moneyUI;
    int32_t dialogCount = 0;
    Ref<String> characterID;
    ostrac::Array<bool> addBonusMoney = ostrac::Array<bool>::Create(kBonusPopUps);
    bool haveShowResult = false;
    Ref<String> confirm = String::Create("");
    ostrac::Array<bool> showStar = ostrac::Array<bool>::Create(kStars);
    float startResult = 0.0f;
    bool scoreRunning = false;
    bool stopRunning = false;
    int32_t score = 0;
    int32_t destinationScore = 0;
    bool tagComeIn = false;
};
}  // namespace bookstore
