// MenuManager: the level-select menu on "UI Root (2D)" of "NewMenu". It
// opens the curtains, shows the player's money, happiness and jewels,
// recomputes the character level and its bonuses from the happiness points,
// unlocks the level buttons the level profile marks unlocked, pages through
// the seven chapters, shows a chosen level's details and starts it, and
// after the curtains have opened offers one popup.
#pragma once

#include <cstdint>

#include "Managed/Engine/AudioClip.h"
#include "Managed/Engine/AudioSource.h"
#include "Managed/Engine/Collider.h"
#include "Managed/Engine/Material.h"
#include "Managed/Engine/Texture.h"
#include "Managed/Game/Data/DataManager.h"
#include "Managed/Game/GameScript.h"
#include "Managed/Toolkit/Widgets/UILabel.h"
#include "Managed/Toolkit/Widgets/UISprite.h"
#include "Managed/Toolkit/Widgets/UITexture.h"

namespace bookstore
{
class MenuManager : public MonoBehaviour
{
public:
    static constexpr int32_t kLevelCount = 35;
    static constexpr int32_t kLevelsPerChapter = 5;
    static constexpr int32_t kLastPage = 7;
    // Page p of the strip sits this far left of page 0.
    static constexpr float kPageWidth = 1000.0f;

    void Start();
    void Update();

    void SelectedLevel(Ref<GameObject> button);
    void ChangePage(Ref<GameObject> button);
    void ClickButton(Ref<GameObject> button);
    ostrac::Enumerator PlayGame();

    void LevelUp();
    // The locked-chapter popup on pages 1-6 while stars are missing; a page
    // the week table has no entry for shows none.
    void CheckShowUnlockPopUp();
    bool IsLevelUnlock();
    static Ref<String> GetFirstMeetNPC(int32_t level);
    void SetBookDetail(int32_t stars);
    void ShowDetail();
    void HideDetail();

    ostrac::Enumerator StartScene();
    ostrac::Enumerator MoveCurtain(int32_t slideIn);
    ostrac::Enumerator LoadScene(Ref<String> scene);
    // The chosen level's scene at its speed; nothing outside levels 1-35.
    void LoadLevelScene();

    int32_t CurrentPage() const { return page; }
    int32_t ChosenLevel() const { return levelIndex; }
    int32_t TotalStars() const { return totalStar; }
    bool CanGoBack() const { return canBack; }
    // Escape leaves for the title only when no curtain moves, no detail
    // panel, tutorial page, cheer-up or login prompt is on screen.
    bool EscapeLeaves() const;
    // The one material the stage picture is shown with; null before the
    // first choice.
    const Ref<Material>& StageMaterial() const { return stageMaterial; }

    Ref<toolkit::UILabel> moneyLabel;
    Ref<toolkit::UILabel> heartLabel;
    Ref<toolkit::UILabel> jewelLabel;
    Ref<GameObject> panelLevelDetail;
    Ref<GameObject> panelLevel;
    Ref<GameObject> panelPopUpUnlock;
    Ref<GameObject> buttonLeft;
    Ref<GameObject> buttonRight;
    ostrac::Array<Ref<toolkit::UILabel>> levelDetailName;
    Ref<toolkit::UILabel> unlockDetail;
    Ref<GameObject> leftCurtain;
    Ref<GameObject> rightCurtain;
    Ref<GameObject> loadingImg;
    Ref<GameObject> screenFilter;
    ostrac::Array<Ref<GameObject>> cheerPopUpMenu;
    Ref<GameObject> buttonPlay;
    Ref<toolkit::UILabel> dialogText;
    Ref<GameObject> dialogPanel;
    Ref<GameObject> dialogButton;
    Ref<toolkit::UILabel> scoreDetail;
    ostrac::Array<Ref<toolkit::UISprite>> bookDetail;
    Ref<GameObject> lockStage;
    Ref<toolkit::UILabel> askLabel;
    Ref<toolkit::UILabel> firstMeetLabel;
    Ref<GameObject> firstMeetUI;
    Ref<toolkit::UILabel> moreWeek;
    Ref<AudioSource> sfx;
    Ref<AudioClip> loadingSound;
    ostrac::Array<Ref<GameObject>> lockImg;
    ostrac::Array<Ref<Collider>> levelSelection;
    Ref<toolkit::UITexture> stageImage;
    ostrac::Array<Ref<Texture>> stageImageTex;

private:
    OSTRAC_REGISTRATION_ACCESS;

    static constexpr int32_t kNothingShown = INT32_MIN;

    bool PopUpActive(int32_t index) const;
    // Sets the label's text only when the value differs from the one shown,
    // so an unchanged counter rebuilds no mesh.
    static void ShowCount(const Ref<toolkit::UILabel>& label, int32_t value, int32_t& shown);

    bool movePage = false;
    int32_t page = 0;
    int32_t levelIndex = 0;
    Ref<DataManager> dataManager;
    int32_t totalStar = 0;
    Ref<List<int32_t>> needStar = List<int32_t>::Create();
    bool canBack = true;
    Ref<Material> stageMaterial;
    int32_t shownMoney = kNothingShown;
    int32_t shownHappy = kNothingShown;
    int32_t shownJewel = kNothingShown;
};
}  // namespace bookstore
