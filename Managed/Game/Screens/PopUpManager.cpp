/*
 * Handles the buttons of a popup and records the player's answer in the visit counters that
 * MenuManager::StartScene reads. isShowing is one flag for the whole class and follows the
 * object's activation, so Hide, which deactivates it, also clears the flag. The login runs through
 * callbacks, from LoginFacebook to LoginCallback, OnGetMeAndFriends and CallbackGetScore, with the
 * leaderboard object told of its progress.
 */
#include "Managed/Game/Screens/PopUpManager.h"

#include "Managed/Game/Data/DataManager.h"
#include "Managed/Game/Data/TextManager.h"
#include "Managed/Game/Screens/Activation.h"
#include "Managed/Game/Screens/MenuManager.h"
#include "Managed/Game/Screens/MenuScreenParts.h"
#include "Managed/Game/Shop/ShopManager.h"
#include "Managed/Game/Social/LeaderboardManager.h"
#include "Managed/Game/Social/SocialHelper.h"
#include "Managed/Game/Social/SocialManager.h"

namespace bookstore
{
bool PopUpManager::isShowing = false;

namespace
{
constexpr int32_t kTopPlayersShown = 50;

Ref<LeaderboardManager> Board()
{
    return FindBehaviour<LeaderboardManager>("BoardManager", "LeaderboardManager", "PopUpManager");
}
}  // namespace

void PopUpManager::OnEnable()
{
    // Set before the text is looked up, so a popup without a label or id still counts as showing.
    isShowing = true;
    if (!Object::Exists(dialog.Get()))
        return;
    if (!dialogID)
    {
        Debug::LogError("PopUpManager: the popup names no text in 'dialogID'.");
        return;
    }
    dialog->set_text(TextManager::GetText(dialogID));
}

void PopUpManager::OnDisable() { isShowing = false; }

void PopUpManager::Hide() { ActivateRecursively(gameObject(), false); }

// The member pointer picks the counter. The save happens even without a profile entry.
void PopUpManager::SetCounter(int32_t Profile::*counter, int32_t value)
{
    if (Profile* profile = FirstPlayerEntry("PopUpManager"))
        profile->*counter = value;
    DataManager::SaveData();
}

void PopUpManager::ClickClose() { Hide(); }

// From 0 the menu's counter needs three more counted visits to exceed 2 and offer the login again.
void PopUpManager::ClickCloseLogin()
{
    SetCounter(&Profile::ShowCheerLogin, 0);
    Hide();
}

// From 0 the review popup returns on the fifth counted visit.
void PopUpManager::CancelRateThis()
{
    SetCounter(&Profile::ShowRateThis, 0);
    Hide();
}

void PopUpManager::GoToRateThis()
{
    SetCounter(&Profile::ShowRateThis, Profile::kNeverAgain);
    Hide();
    Debug::LogWarning("PopUpManager: this build names no review page's address; nothing is opened.");
}

void PopUpManager::GoToShop()
{
    // The coroutine runs on the menu, since the popup is deactivated just below and would stop its
    // own coroutines.
    if (const Ref<MenuManager> menu =
            FindBehaviour<MenuManager>("UI Root (2D)", "MenuManager", "PopUpManager.GoToShop"))
        menu->StartCoroutine(menu->LoadScene(MenuText("Shop")));
    Hide();
}

void PopUpManager::GoToInApp()
{
    if (const Ref<ShopManager> shop =
            FindBehaviour<ShopManager>("UI Root (2D)", "ShopManager", "PopUpManager.GoToInApp"))
    {
        if (Object::Exists(shop->panelInAppPurchase.Get()))
            MoveToHeight(shop->panelInAppPurchase->gameObject(), 0.0f);
        MoveToHeight(shop->zidi, kHiddenPanelY);
    }
    Hide();
}

// Without a menu nothing can load the scene, so the counter stays as it was and the popup just
// closes.
void PopUpManager::GoToSocial()
{
    const Ref<MenuManager> menu = FindBehaviour<MenuManager>("UI Root (2D)", "MenuManager", "PopUpManager.GoToSocial");
    if (!menu)
    {
        Hide();
        return;
    }
    SetCounter(&Profile::ShowCheerLogin, Profile::kNeverAgain);
    menu->StartCoroutine(menu->LoadScene(MenuText("Leaderboard")));
    // Out of view but active while the curtains close over it.
    MoveToHeight(gameObject(), kHiddenPanelY);
}

void PopUpManager::LoginFacebook()
{
    if (const Ref<LeaderboardManager> board = Board())
    {
        board->SetLoading(true);
        board->SetPanel(false, true, true);
    }
    SocialHelper::Login(loginCallbackDel::Create(this, &PopUpManager::LoginCallback).Get());
}

// Success leaves the board's loading state on, as two more requests follow; failure undoes it
// here. The popup is hidden either way, but hiding only deactivates this object, which the later
// callbacks still use.
void PopUpManager::LoginCallback(bool success)
{
    if (success)
        SocialManager::GetMeAndFriends(Tollfen::SocialCallback::Create(this, &PopUpManager::OnGetMeAndFriends).Get());
    else if (const Ref<LeaderboardManager> board = Board())
    {
        board->SetLoading(false);
        board->SetPanel(false, false, true);
    }
    Hide();
}

void PopUpManager::OnGetMeAndFriends()
{
    SocialHelper::GetTopWorld(getMeAndFriendCallbackDel::Create(this, &PopUpManager::CallbackGetScore).Get(),
                              kTopPlayersShown);
}

// The board is looked up again, as it may be gone by the time the answer comes.
void PopUpManager::CallbackGetScore()
{
    if (const Ref<LeaderboardManager> board = Board())
        board->CallbackGetScore();
}
}  // namespace bookstore

OSTRAC_GAME_CLASS(bookstore::PopUpManager, MoxelEngine::MonoBehaviour)
{
    OSTRAC_FIELDS(dialogID, dialog);
    OSTRAC_STATIC_FIELD(isShowing);
    OSTRAC_METHOD(ClickClose);
    OSTRAC_METHOD(ClickCloseLogin);
    OSTRAC_METHOD(CancelRateThis);
    OSTRAC_METHOD(GoToRateThis);
    OSTRAC_METHOD(GoToShop);
    OSTRAC_METHOD(GoToInApp);
    OSTRAC_METHOD(GoToSocial);
    OSTRAC_METHOD(LoginFacebook);
    OSTRAC_METHOD(LoginCallback);
    OSTRAC_METHOD(OnGetMeAndFriends);
    OSTRAC_METHOD(CallbackGetScore);
}
