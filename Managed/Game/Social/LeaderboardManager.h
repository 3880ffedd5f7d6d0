// LeaderboardManager: the leaderboard screen on "BoardManager": the login
// with its time-out, the world and friends boards ten rows a page with
// ranks, names, scores and profile pictures, a gift to a friend from the
// friends board, the sign that gifts wait in the inbox, the share panel
// and invitations, and the curtains to the menu and the inbox.
#pragma once

#include "Managed/Game/Data/SaveProfiles.h"
#include "Managed/Game/Social/AchievementManager.h"
#include "Managed/Game/Social/SocialHelper.h"
#include "Managed/Game/Social/SocialScreen.h"
#include "Managed/Toolkit/Widgets/UISprite.h"

namespace bookstore
{
class LeaderboardManager : public SocialScreen
{
public:
    // Entries asked for per board.
    static constexpr int32_t kBoardEntries = 50;
    // Money for each gift sent.
    static constexpr int32_t kGiftReward = 50;
    // Seconds a refused gift's delay stays on its row.
    static constexpr float kDelayShownSeconds = 2.0f;
    // Rest x of a row's gift arrow.
    static constexpr float kDiamondArrowRestX = 245.0f;

    const int32_t MaxIndex = kRowsPerPage;

    void Start();
    void Update();
    void FixedUpdate();
    void OnApplicationPause(bool paused);

    // The board panels with all they hold active as `board`, the gift
    // buttons, diamond arrows and time labels hidden, the loading panels
    // active as `loadingShown`, the login panel as `login`.
    void SetPanel(bool boardShown, bool loadingShown, bool login);
    // Setting it starts a request of the caller's (the tutorial's login).
    void SetLoading(bool value);
    // After kLoginTimeoutSeconds, when the request under way when it was
    // made is still unanswered: hides the loading panels, lets the player
    // leave, hides the inbox sign and the filter, shows the time-out box,
    // ends the tutorial page, forgets "FacebookConnected" and logs out.
    ostrac::Enumerator TimeOutLogIn();
    // A board list has arrived: renders currentTopList while a request is
    // under way; otherwise (timed out, cancelled) nothing.
    void CallbackGetScore();
    ostrac::Enumerator StartScene();
    // With "FacebookConnected": reads the player and friends again and asks
    // for the friends board, or says the network is unreachable.
    void ResumeNetwork();

    void RequestLoginFacebook();
    void LoginCallback(bool succeeded);
    void OnGetMeAndFriends();
    void RequestTopPlayer();
    void RequestTopFriends();
    void NextPage();
    void PreviousPage();

    void showLeaderboardProfile(int32_t p);
    void hideLeaderboardProfile();
    void SetLeaderboardProfileImage(int32_t p);
    ostrac::Enumerator GetProfileImage();

    // The gift button of a row on the page shown; a row past the list does
    // nothing.
    void SendGiftOnRow(int32_t row);
    template <int32_t Row>
    void SendGift()
    {
        SendGiftOnRow(Row);
    }
    void ActiveSendGift(const Ref<String>& friendId);
    void SendGiftCallback(bool succeeded, int32_t delay);
    ostrac::Enumerator WaitAndHideDelay(int32_t row);
    void OnDiamondButton(const Ref<GameObject>& button);
    void OutDiamondButton();

    void CheckInbox();
    void GetGiftCallback();
    void ClickButton(const Ref<GameObject>& button);
    ostrac::Enumerator LoadInbox();
    ostrac::Enumerator LoadMenu();

    // The share panel and invitations.
    void ShowSocialBoard();
    ostrac::Enumerator HideSocialBoard();
    void ClickShare(const Ref<GameObject>& button);
    void RedirectShareFacebook();
    void InviteFriends();

    Ref<GameObject> panelLeaderboard;
    Ref<GameObject> panelBoard;
    Ref<GameObject> panelLogin;
    Ref<GameObject> panelShare;
    Ref<GameObject> dialogPanel;
    Ref<toolkit::UILabel> dialogText;
    Ref<GameObject> dialogButton;
    Ref<GameObject> inboxSign;
    Ref<Transform> arrow;
    Ref<toolkit::UISprite> topPlayerTab;
    Ref<toolkit::UISprite> topFriendsTab;
    Ref<GameObject> labelConnection;
    Ref<toolkit::UILabel> askLabel;
    Ref<toolkit::UILabel> shareLabel;
    Ref<GameObject> filter;
    Ref<MoxelEngine::AudioClip> slideSound;
    ostrac::Array<Ref<GameObject>> nameObj;
    ostrac::Array<Ref<GameObject>> scoreObj;
    ostrac::Array<Ref<toolkit::UILabel>> txtIndex;
    ostrac::Array<Ref<toolkit::UILabel>> txtScore;
    ostrac::Array<Ref<GameObject>> txtTime;
    ostrac::Array<Ref<GameObject>> giftButton;
    ostrac::Array<Ref<Transform>> diamond;
    ostrac::Array<Ref<GameObject>> diamondArrow;

    Ref<List<UserData*>> currentTopList;
    bool isGlobal = false;
    int32_t lastGiftIndex = 0;
    int32_t diamondSelected = -1;
    bool haveGiftItem = false;

private:
    OSTRAC_REGISTRATION_ACCESS;

    ostrac::Enumerator TimeOutRequest(int32_t request);
    // Starts a board request of `list`, world or friends.
    void RequestBoard(bool world);
    void SetStatusText(int32_t row, const Ref<String>& text);
    void ShowPage(int32_t newPage);

    Ref<AchievementManager> acheivement;
    Ref<ShopProfile> shopProfile;
    Vector3 arrowOrigin;
};
}  // namespace bookstore
