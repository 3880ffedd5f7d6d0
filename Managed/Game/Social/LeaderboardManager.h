// LeaderboardManager: the leaderboard screen's behaviour as the tutorials
// and popups drive it: the pending score fetch, which of its panels show,
// and the login that times out.
#pragma once

#include "Managed/Engine/GameObject.h"
#include "Managed/Game/GameScript.h"
#include "Platform/ScriptRuntime/Enumerator.h"

namespace bookstore
{
class LeaderboardManager : public MoxelEngine::MonoBehaviour
{
public:
    // Seconds a login may take before the screen gives up on it.
    static constexpr float kLoginTimeoutSeconds = 30.0f;

    // With a fetch pending: shows the board and clears loading; otherwise
    // nothing.
    void CallbackGetScore();
    void SetLoading(bool value) { loading = value; }
    // The board panels with all they hold active as `board`, the gift
    // buttons, diamond arrows and time labels hidden, the loading panels
    // active as `loading`, the login panel as `login`.
    void SetPanel(bool board, bool loadingShown, bool login);
    // After kLoginTimeoutSeconds, when the fetch is still pending: hides
    // the loading panels, clears loading, lets the player leave the screen,
    // hides the inbox sign and the filter, shows the timeout panel, forgets
    // the preference "FacebookConnected" and logs out.
    ostrac::Enumerator TimeOutLogIn();

    bool loading = false;
    bool canBack = true;
    Ref<MoxelEngine::GameObject> panelLeaderboard;
    Ref<MoxelEngine::GameObject> panelBoard;
    ostrac::Array<Ref<MoxelEngine::GameObject>> giftButton;
    ostrac::Array<Ref<MoxelEngine::GameObject>> diamondArrow;
    ostrac::Array<Ref<MoxelEngine::GameObject>> txtTime;
    ostrac::Array<Ref<MoxelEngine::GameObject>> panelLoading;
    Ref<MoxelEngine::GameObject> panelLogin;
    Ref<MoxelEngine::GameObject> inboxSign;
    Ref<MoxelEngine::GameObject> filter;
    Ref<MoxelEngine::GameObject> panelTimeout;
};
}  // namespace bookstore
