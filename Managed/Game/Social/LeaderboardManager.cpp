#include "Managed/Game/Social/LeaderboardManager.h"

#include "Managed/Engine/PlayerPrefs.h"
#include "Managed/Engine/YieldInstructions.h"
#include "Managed/Game/Screens/Activation.h"
#include "Managed/Game/Social/SocialManager.h"

namespace bookstore
{
void LeaderboardManager::CallbackGetScore()
{
    if (!loading)
        return;
    SetPanel(true, false, false);
    loading = false;
}

void LeaderboardManager::SetPanel(bool board, bool loadingShown, bool login)
{
    ActivateRecursively(panelLeaderboard, board);
    ActivateRecursively(panelBoard, board);
    ActivateAll(giftButton, false);
    ActivateAll(diamondArrow, false);
    ActivateAll(txtTime, false);
    ActivateAll(panelLoading, loadingShown);
    Activate(panelLogin, login);
}

ostrac::Enumerator LeaderboardManager::TimeOutLogIn()
{
    co_yield WaitForSeconds::Create(kLoginTimeoutSeconds);
    if (!loading)
        co_return;
    ActivateAll(panelLoading, false);
    loading = false;
    canBack = true;
    Activate(inboxSign, false);
    Activate(filter, false);
    Activate(panelTimeout, true);
    PlayerPrefs::DeleteKey(String::Create("FacebookConnected"));
    SocialManager::Logout();
}
}  // namespace bookstore

OSTRAC_GAME_CLASS(bookstore::LeaderboardManager, MoxelEngine::MonoBehaviour)
{
    OSTRAC_FIELDS(loading, canBack, panelLeaderboard, panelBoard, giftButton, diamondArrow, txtTime, panelLoading,
                  panelLogin, inboxSign, filter, panelTimeout);
    OSTRAC_METHOD(CallbackGetScore);
    OSTRAC_METHOD(SetLoading);
    OSTRAC_METHOD(SetPanel);
    OSTRAC_METHOD(TimeOutLogIn);
}
