// TutorialManager: the guided tutorials of the menu, the shop and the
// leaderboard, one behaviour in each of these scenes holding its pages. A
// page is a panel with a label and a next button, its text one or more
// lines; after a page's last line the next page shows, and groups of the
// screen's controls are hidden and shown again page by page behind a
// screen filter. The first completion of the menu and of the social
// tutorial rewards jewels.
#pragma once

#include "Managed/Engine/AudioClip.h"
#include "Managed/Engine/AudioSource.h"
#include "Managed/Game/GameScript.h"
#include "Managed/Toolkit/Widgets/UILabel.h"

namespace bookstore
{
enum class TutorialMode : int32_t
{
    Menu = 0,
    Shop = 1,
    Social = 2,
};

class TutorialManager : public MonoBehaviour
{
public:
    static constexpr int32_t kRewardJewels = 3;

    // A page of another scene cannot be on screen once this one starts.
    void Awake();
    void Update();

    void OnClickNext(Ref<GameObject> button);
    void OnClose(Ref<GameObject> button);
    void ClickConfirm(Ref<GameObject> button);

    // Shows line 1 of the key's page (counting its lines) when first is
    // set, else the page's next line. A count that is missing or no
    // positive decimal integer counts one line, with a warning naming it.
    void SetDialogText(const Ref<String>& key, bool first, const Ref<toolkit::UILabel>& label);
    static void SetOtherUIActive(const ostrac::Array<Ref<GameObject>>& group);
    static void SetOtherUIDeactive(const ostrac::Array<Ref<GameObject>>& group);
    static void ZidiPlayAnimation(const Ref<GameObject>& panel);

    void SelectSpecial();
    void SelectItem();
    void SelectCerrency();
    void BuyItem();

    void LoginCallback(bool success);
    void OnGetMeAndFriends();
    void CallbackGetScore();

    int32_t LineCount() const { return dialogCount; }
    int32_t CurrentLine() const { return countingDialog; }

    static bool isShowTutorial;
    static TutorialMode mode;

    Ref<GameObject> filer;
    ostrac::Array<Ref<GameObject>> panelMenu;
    ostrac::Array<Ref<GameObject>> panelShop;
    ostrac::Array<Ref<GameObject>> panelSocial;
    ostrac::Array<Ref<toolkit::UILabel>> labelMenu;
    ostrac::Array<Ref<toolkit::UILabel>> labelShop;
    ostrac::Array<Ref<toolkit::UILabel>> labelSocial;
    ostrac::Array<Ref<GameObject>> otherMenuUI_1;
    ostrac::Array<Ref<GameObject>> otherMenuUI_2;
    ostrac::Array<Ref<GameObject>> otherMenuUI_3;
    ostrac::Array<Ref<GameObject>> otherMenuUI_4;
    ostrac::Array<Ref<GameObject>> otherMenuUI_5;
    ostrac::Array<Ref<GameObject>> otherMenuUI_6;
    ostrac::Array<Ref<GameObject>> otherSocialUI_1;
    ostrac::Array<Ref<GameObject>> otherSocialUI_2;
    ostrac::Array<Ref<GameObject>> otherSocialUI_3;
    ostrac::Array<Ref<GameObject>> otherSocialUI_4;
    Ref<GameObject> askExitTutorial;
    Ref<toolkit::UILabel> dialogLabel;
    Ref<GameObject> dialogPanel;
    Ref<AudioSource> sfx;
    Ref<AudioClip> getJewelSound;

private:
    OSTRAC_REGISTRATION_ACCESS;

    enum class Tutorial
    {
        Menu,
        Shop,
        Social
    };
    // The panels, labels and key stem of a tutorial.
    struct Pages
    {
        const ostrac::Array<Ref<GameObject>>* panels;
        const ostrac::Array<Ref<toolkit::UILabel>>* labels;
        const char* keyStem;
    };
    Pages PagesOf(Tutorial tutorial) const;
    const ostrac::Array<Ref<GameObject>>& MenuGroup(int32_t group) const;
    const ostrac::Array<Ref<GameObject>>& SocialGroup(int32_t group) const;
    // Line 1 of page `to` shows in its panel; page `from`'s panel hides.
    void GoToPage(Tutorial tutorial, int32_t from, int32_t to);
    void ShowFirstPage(Tutorial tutorial);
    void MenuPageFinished(int32_t page);
    void ShopPageFinished(int32_t page);
    void SocialPageFinished(int32_t page);
    void StartSocialLogin();
    void GiveReward(int32_t& bonusFlag);
    // Finishing or leaving a tutorial: its panels and the filter hidden,
    // its flag done and saved, no page showing.
    void EndTutorial(Tutorial tutorial);
    void RunShopStep(const char* step);

    Ref<String> dialogText;
    Ref<String> dialogId;
    int32_t dialogCount = 0;
    int32_t countingDialog = 0;
    bool isLoginSucceed = false;
    Ref<String> closeTutorial;
};
}  // namespace bookstore
