// TitleManager: the title screen on "UI Root (2D)". It opens the stage
// curtains, loads the game's data and texts, brings the customers onto the
// stage one by one while the main character runs its idle routine, turns
// the sky and pulses the logo, and answers the title's buttons: play,
// settings (sound, language, the tutorials' and the whole game's reset,
// credits), the special panel and the exit confirmation. From the fourth
// start on, with the network reachable, it shows the news panel.
#pragma once

#include "Managed/Engine/AudioClip.h"
#include "Managed/Engine/AudioSource.h"
#include "Managed/Game/Data/SaveProfiles.h"
#include "Managed/Game/GameScript.h"
#include "Managed/Toolkit/Controls/TweenAlpha.h"
#include "Managed/Toolkit/Widgets/UILabel.h"

namespace bookstore
{
class TitleManager : public MonoBehaviour
{
public:
    // Clicks are ignored this long after a panel opens or closes.
    static constexpr float kPanelChangeSeconds = 0.75f;
    // Seconds between one customer's entrance and the next's.
    static constexpr float kPeopleSeconds = 7.0f;
    // The fourth start of the title is the first with news.
    static constexpr int32_t kLaunchesWithoutNews = 3;

    void Start();
    void Update();
    void FixedUpdate();

    ostrac::Enumerator ClickButton(Ref<GameObject> button);
    // The news and prompt panel of that mode ("News", "Review", "Social")
    // under the first child of "UI Root (2D)"; what is missing is logged.
    void ShowCheer(const Ref<String>& mode);
    static bool CheckHasPassStory(int32_t id);
    static void SetPassStory(int32_t id);

    void SetSound();
    void SetDefualtSound();
    void SetLanguage(int32_t type);
    void SetDefaultLanguage();
    void SetLabelText();

    ostrac::Enumerator MoveCurtain(int32_t slideIn);
    ostrac::Enumerator LoadScene(Ref<String> scene);
    ostrac::Enumerator SetDeactivePanel();
    ostrac::Enumerator ResetTutorial();
    // The reset state is made in memory and saved before any other file of
    // the data folder goes, so a run killed on the way keeps the old
    // profile or the reset one, jewels and all.
    ostrac::Enumerator ResetGame();
    ostrac::Enumerator ActivePeople();
    ostrac::Enumerator ZidiAnimation();

    ostrac::Array<Ref<GameObject>> logo;
    ostrac::Array<Ref<GameObject>> people;
    Ref<GameObject> zidi;
    Ref<GameObject> titlePanel;
    Ref<GameObject> exitPanel;
    Ref<GameObject> settingPanel;
    Ref<GameObject> specialPanel;
    Ref<GameObject> creditPanel;
    Ref<GameObject> askResetPanel;
    Ref<GameObject> askExitPanel;
    Ref<GameObject> blackTransparent;
    Ref<GameObject> buttonPlay;
    Ref<GameObject> buttonSetting;
    Ref<GameObject> buttonSpecial;
    Ref<GameObject> buttonCloseSetting;
    Ref<GameObject> buttonCloseSpecial;
    ostrac::Array<Ref<GameObject>> buttonSound;
    ostrac::Array<Ref<GameObject>> buttonLanguage;
    Ref<GameObject> buttonResetTutorial;
    Ref<GameObject> buttonResetGame;
    Ref<GameObject> buttonCredit;
    Ref<GameObject> buttonCloseCredit;
    ostrac::Array<Ref<GameObject>> buttonAskReset;
    Ref<GameObject> buttonExit;
    ostrac::Array<Ref<GameObject>> buttonAskExit;
    Ref<GameObject> resetTutorial;
    Ref<GameObject> resetGame;
    Ref<Transform> sky;
    Ref<GameObject> leftCurtain;
    Ref<GameObject> rightCurtain;
    float curtainMoveSpeed = 1.0f;
    Ref<toolkit::TweenAlpha> fader;
    Ref<toolkit::TweenAlpha> fader2;
    Ref<GameObject> loadingImg;
    Ref<GameObject> buttonStory;
    Ref<GameObject> buttonTeaser;
    Ref<GameObject> buttonMoreGame;
    ostrac::Array<Ref<toolkit::UILabel>> askLabel;
    Ref<toolkit::UILabel> resetTutorialLabel;
    Ref<toolkit::UILabel> resetGameLabel;
    Ref<AudioSource> sfx;
    Ref<AudioClip> loadingClip;
    Ref<AudioClip> slideDownClip;

private:
    OSTRAC_REGISTRATION_ACCESS;

    // The data manager's player's first entry, which every setting reads.
    static Profile* FirstProfile();
    void SlideSound();
    void ShowSoundSprites(bool on);
    void ShowLanguageSprites(int32_t selected);

    bool newLoop = false;
    float originTime = 0.0f;
    bool loading = false;
    bool canBack = true;
};
}  // namespace bookstore
