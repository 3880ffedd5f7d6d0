// PopUpManager: one prompt panel of the menu, shop or leaderboard screen:
// its text from the text tables on enabling, and the answers of its
// buttons, which count the review and login prompts in the profile, lead
// to another screen or log in to the social network.
#pragma once

#include "Managed/Game/Data/SaveProfiles.h"
#include "Managed/Game/GameScript.h"
#include "Managed/Toolkit/Widgets/UILabel.h"

namespace bookstore
{
class PopUpManager : public MonoBehaviour
{
public:
    void OnEnable();
    void OnDisable();

    void ClickClose();
    void ClickCloseLogin();
    void CancelRateThis();
    // This build's bundle names no review page, so nothing is opened.
    void GoToRateThis();
    void GoToShop();
    void GoToInApp();
    void GoToSocial();
    void LoginFacebook();

    void LoginCallback(bool success);
    void OnGetMeAndFriends();
    void CallbackGetScore();

    static bool isShowing;

    Ref<String> dialogID;
    Ref<toolkit::UILabel> dialog;

private:
    OSTRAC_REGISTRATION_ACCESS;

    void Hide();
    // Sets the profile counter and saves.
    static void SetCounter(int32_t Profile::*counter, int32_t value);
};
}  // namespace bookstore
