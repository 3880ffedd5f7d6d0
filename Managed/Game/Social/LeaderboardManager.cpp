/*
 * Shows the friends or world board in pages, signs the player in and sends gifts to friends.
 * RequestBoard, or OnGetMeAndFriends after a login or resume, points currentTopList at a list and
 * asks for its entries; CallbackGetScore draws them and ends the request, and Update then starts
 * the picture fetch. While a request is open, paging and tab changes are refused, and canBack is
 * set beside BeginRequest and EndRequest to hold the back key too. TutorialManager::isShowTutorial
 * is a second lock on paging and leaving.
 */
#include "Managed/Game/Social/LeaderboardManager.h"

#include <string>

#include "Managed/Engine/Application.h"
#include "Managed/Engine/AudioListener.h"
#include "Managed/Engine/Input.h"
#include "Managed/Engine/Mathf.h"
#include "Managed/Engine/PlayerPrefs.h"
#include "Managed/Engine/Time.h"
#include "Managed/Engine/YieldInstructions.h"
#include "Managed/Game/Data/DataManager.h"
#include "Managed/Game/Data/TextManager.h"
#include "Managed/Game/Extensions.h"
#include "Managed/Game/Screens/Activation.h"
#include "Managed/Game/Screens/NewsAnswer.h"
#include "Managed/Game/Screens/TutorialManager.h"
#include "Managed/Game/Social/SocialAddresses.h"
#include "Managed/Game/Social/SocialManager.h"
#include "Managed/Game/Social/SocialRowText.h"
#include "Managed/Game/SoundManager.h"
#include "Managed/Toolkit/Controls/TweenPosition.h"

namespace bookstore
{
namespace
{
// Only the key's presence is tested here, not its value.
constexpr char kConnectedKey[] = "FacebookConnected";
// Where a row's arrow slides once its gift is sent. showLeaderboardProfile restores only x, so the
// y and z given here remain after the slide.
const Vector3 kDiamondArrowGone(1000.0f, -5.0f, -29.0f);
constexpr float kDiamondArrowSeconds = 0.3f;

bool NetworkReachable()
{
    return Application::internetReachability() != MoxelEngine::NetworkReachability::NotReachable;
}

// Gives null for an unset array or a row outside it, so the loops over kRowsPerPage also work
// where fewer objects are set.
template <class T>
Ref<T> RowOf(const ostrac::Array<Ref<T>>& items, int32_t row)
{
    return items && row >= 0 && row < items.Length() ? items[row] : Ref<T>();
}

// Other players' text: shown as typed, never read as markup.
void SetPlainText(const Ref<toolkit::UILabel>& label, const Ref<String>& text)
{
    if (!Object::Exists(label.Get()))
        return;
    label->set_supportEncoding(false);
    label->set_text(text ? text : Str(""));
}

void SetTableText(const Ref<toolkit::UILabel>& label, const char* key)
{
    if (Object::Exists(label.Get()))
        label->set_text(TextManager::GetText(Str(key)));
}
}  // namespace

void LeaderboardManager::Start()
{
    // Comes first because shopProfile is taken from the loaded data below.
    LoadGameDataWhenMissing();
    const Ref<GameObject> listener = GameObject::Find(Str("AchievementListener"));
    // Without the listener the screen still works; LoginCallback tests for it before reporting.
    acheivement = listener ? listener->GetComponent<AchievementManager>() : nullptr;
    if (!acheivement)
        Debug::LogWarning("LeaderboardManager: there is no \"AchievementListener\"; the login reports no "
                          "achievement.");
    shopProfile = DataManager::shopProfile;
    currentTopList = SocialHelper::topFriend;
    ResumeNetwork();
    StartCoroutine(StartScene());
    // Update moves the arrow every frame, so its resting place is stored once; an offset from the
    // current position would add up.
    if (Object::Exists(arrow.Get()))
        arrowOrigin = arrow->localPosition();
    MoxelEngine::AudioListener::set_volume(SoundManager::soundOn ? 1.0f : 0.0f);
    SetTableText(askLabel, "ExitTutorial");
    SetTableText(shareLabel, "TextShare");
    SetTableText(timeoutLabel, "Timeout");
    SetTableText(dialogText, "DialogSendGift");
}

// The tutorial flag is static and may still be set from an earlier screen. It is cleared only
// after the curtain's move, so until then it can hold back paging and leaving.
ostrac::Enumerator LeaderboardManager::StartScene()
{
    co_yield StartCoroutine(MoveCurtain(1));
    TutorialManager::isShowTutorial = false;
    TutorialManager::mode = TutorialMode::Social;
}

// Loads the friends board for a player already connected, both at the start and each time the
// application returns from a pause. Without the stored key it changes nothing.
void LeaderboardManager::ResumeNetwork()
{
    if (!PlayerPrefs::HasKey(Str(kConnectedKey)))
        return;
    Activate(inboxSign, false);
    // Leaves before BeginRequest, so no timeout is started and canBack is not switched off.
    if (!NetworkReachable())
    {
        SetPanel(false, false, false);
        if (Object::Exists(labelConnection.Get()))
        {
            if (const Ref<toolkit::UILabel> label = labelConnection->GetComponent<toolkit::UILabel>())
                label->set_text(TextManager::GetText(Str("NotConnectNetwork")));
        }
        Activate(labelConnection, true);
        return;
    }
    Activate(labelConnection, false);
    // Must precede both calls below: LoginCallback and CallbackGetScore drop answers that find
    // nothing loading, and TimeOutLogIn takes the number of the request opened here.
    BeginRequest();
    canBack = false;
    SetPanel(false, true, true);
    // OnGetMeAndFriends always asks for friends, and the tabs and gift buttons are drawn by this
    // flag, so the two must agree.
    isGlobal = false;
    SocialManager::GetMeAndFriends(Tollfen::SocialCallback::Create(this, &LeaderboardManager::OnGetMeAndFriends).Get());
    Debug::Log("Re GetMeAndFriend");
    StartCoroutine(TimeOutLogIn());
}

void LeaderboardManager::OnApplicationPause(bool paused)
{
    if (!paused)
        ResumeNetwork();
}

// Gift buttons, arrows and status texts go off whatever the arguments. showLeaderboardProfile
// turns the gift buttons back on where they are due, so it has to run after this.
void LeaderboardManager::SetPanel(bool boardShown, bool loadingShown, bool login)
{
    ActivateRecursively(panelLeaderboard, boardShown);
    ActivateRecursively(panelBoard, boardShown);
    for (int32_t row = 0; row < kRowsPerPage; ++row)
    {
        ActivateRecursively(RowOf(giftButton, row), false);
        Activate(RowOf(diamondArrow, row), false);
        Activate(RowOf(txtTime, row), false);
    }
    for (int32_t i = 0; panelLoading && i < panelLoading.Length(); ++i)
        ActivateRecursively(panelLoading[i], loadingShown);
    ActivateRecursively(panelLogin, login);
}

// True opens a new request and does not merely set a flag, so a timeout has to be started after it
// to cover that request.
void LeaderboardManager::SetLoading(bool value)
{
    if (value)
        BeginRequest();
    else
        EndRequest();
}

// Reads requestNumber at the call, before the wait, so the timeout stays tied to the request that
// was open then.
ostrac::Enumerator LeaderboardManager::TimeOutLogIn() { return TimeOutRequest(requestNumber); }

ostrac::Enumerator LeaderboardManager::TimeOutRequest(int32_t request)
{
    co_yield WaitForSeconds::Create(kLoginTimeoutSeconds);
    // An answered, failed or cancelled request needs no timeout, and must not log the player out.
    if (!Awaiting(request))
        co_return;
    for (int32_t i = 0; panelLoading && i < panelLoading.Length(); ++i)
        ActivateRecursively(panelLoading[i], false);
    EndRequest();
    // Whatever sets canBack to false relies on each ending of the request to set it again, or the
    // back key would stay dead.
    canBack = true;
    Activate(inboxSign, false);
    Activate(panelTimeout, true);
    Activate(filter, false);
    TutorialManager::isShowTutorial = false;
    // With the key gone and the player logged out, ResumeNetwork does nothing on later returns
    // from a pause until the key is set again.
    PlayerPrefs::DeleteKey(Str(kConnectedKey));
    SocialManager::Logout();
}

void LeaderboardManager::RequestLoginFacebook()
{
    if (loading || !NetworkReachable())
        return;
    BeginRequest();
    canBack = false;
    SetPanel(false, true, true);
    SocialHelper::Login(loginCallbackDel::Create(this, &LeaderboardManager::LoginCallback).Get());
    // This one timeout covers the login and the friends and score requests that follow it, because
    // the request stays open until CallbackGetScore.
    StartCoroutine(TimeOutLogIn());
}

void LeaderboardManager::LoginCallback(bool succeeded)
{
    // A login that answers after the timeout or a cancel is ignored.
    if (!loading)
        return;
    if (!succeeded)
    {
        EndRequest();
        canBack = true;
        // Keeps the login panel up, so the player can try again.
        SetPanel(false, false, true);
        return;
    }
    Debug::Log("Login Success");
    // The request is left open on success; CallbackGetScore ends it once the board is there.
    SocialManager::GetMeAndFriends(Tollfen::SocialCallback::Create(this, &LeaderboardManager::OnGetMeAndFriends).Get());
    const Ref<String> connected = AchievementManager::ServiceId(".connected");
    // Skipped once the record is unlocked. An achievement the service refused stays locked, so the
    // next successful login reports it again.
    if (NetworkReachable() && Object::Exists(acheivement.Get()) && !AchievementManager::isAchievementUnlock(connected))
        acheivement->ReportAchievement(connected, 100.0f);
}

void LeaderboardManager::OnGetMeAndFriends()
{
    // Set before the request because CallbackGetScore reads the board through this reference. The
    // entries must therefore be filled into this same list object, not into a replacement.
    currentTopList = SocialHelper::topFriend;
    SocialHelper::GetTopFriend(getMeAndFriendCallbackDel::Create(this, &LeaderboardManager::CallbackGetScore).Get(),
                               kBoardEntries);
}

void LeaderboardManager::RequestBoard(bool world)
{
    BeginRequest();
    isGlobal = world;
    canBack = false;
    // Keeps the board panels up beside the loading panels, while a login hides them.
    SetPanel(true, true, false);
    // The other list may be shorter, so the old page number might not exist in it.
    page = 0;
    const Ref<getMeAndFriendCallbackDel> arrived =
        getMeAndFriendCallbackDel::Create(this, &LeaderboardManager::CallbackGetScore);
    if (world)
    {
        currentTopList = SocialHelper::topWorld;
        SocialHelper::GetTopWorld(arrived.Get(), kBoardEntries);
    }
    else
    {
        currentTopList = SocialHelper::topFriend;
        SocialHelper::GetTopFriend(arrived.Get(), kBoardEntries);
    }
}

void LeaderboardManager::RequestTopPlayer()
{
    // Pressing the tab of the board already shown sends nothing.
    if (!loading && !isGlobal)
        RequestBoard(true);
}

void LeaderboardManager::RequestTopFriends()
{
    if (!loading && isGlobal)
        RequestBoard(false);
}

void LeaderboardManager::CallbackGetScore()
{
    // Both boards and the login path end here, and an answer to a request that has already ended
    // must not redraw the screen.
    if (!loading)
        return;
    // Has to come before the rows are drawn, because it switches every gift button off.
    SetPanel(true, false, false);
    const int32_t count = currentTopList ? currentTopList->Count() : 0;
    StartList(count);
    hideLeaderboardProfile();
    showLeaderboardProfile(page);
    // Update starts the fetch on a later frame, after this request has ended.
    loadImgs = true;
    EndRequest();
    canBack = true;
    // Each board that arrives also refreshes the sign for waiting gifts.
    CheckInbox();
}

void LeaderboardManager::hideLeaderboardProfile() { ResetScroll(); }

void LeaderboardManager::showLeaderboardProfile(int32_t p)
{
    const int32_t count = currentTopList ? currentTopList->Count() : 0;
    const int32_t start = p * kRowsPerPage;
    // With 25 entries and ten rows a page, page 2 runs from 20 to min(30, 25) = 25, so rows 0 to 4
    // are filled.
    const int32_t end = std::min((p + 1) * kRowsPerPage, count);
    HideRowsPastEnd(end);
    for (int32_t a = start; a < end; ++a)
    {
        const int32_t e = a % kRowsPerPage;
        const Ref<UserData> entry = (*currentTopList)[a];
        if (!entry)
            continue;
        ActivateRecursively(RowOf(board, e), true);
        Activate(RowOf(nameObj, e), true);
        Activate(RowOf(scoreObj, e), true);
        const bool own = SameText(entry->id, SocialManager::meId);
        // No gift button on the player's own row or on the world board. SendGiftOnRow looks the
        // row up in the friends list, so a button on a world row would reach a different player.
        if (own || isGlobal)
        {
            ActivateRecursively(RowOf(giftButton, e), false);
            Activate(RowOf(diamondArrow, e), false);
        }
        else
        {
            ActivateRecursively(RowOf(giftButton, e), true);
            // An earlier gift may have slid this row's arrow away, so it is put back for the entry
            // now shown.
            if (const Ref<GameObject> pointer = RowOf(diamondArrow, e))
                Extensions::SetLocalPositionX(pointer->transform(), kDiamondArrowRestX);
        }
        Activate(RowOf(txtTime, e), false);
        SetProfileImg(a);
        // Ranks count from 1 over the whole list: page 1, row 3 is index 13 and shows 14.
        SetPlainText(RowOf(txtIndex, e), Str(std::to_string(a + 1)));
        SetPlainText(RowOf(txtName, e), BoardRowName(entry->firstName, entry->lastName));
        SetPlainText(RowOf(txtScore, e), entry->score);
    }
    RepositionRows();
}

void LeaderboardManager::ShowPage(int32_t newPage)
{
    page = newPage;
    hideLeaderboardProfile();
    showLeaderboardProfile(page);
}

void LeaderboardManager::NextPage()
{
    if (!loading && page < maxPage - 1 && !TutorialManager::isShowTutorial)
        ShowPage(page + 1);
}

void LeaderboardManager::PreviousPage()
{
    if (!loading && page > 0 && !TutorialManager::isShowTutorial)
        ShowPage(page - 1);
}

// Redraws pictures only. A full redraw after each fetched picture would bring back the button of a
// gift just sent and hide its status text.
void LeaderboardManager::SetLeaderboardProfileImage(int32_t p)
{
    const int32_t count = currentTopList ? currentTopList->Count() : 0;
    for (int32_t a = p * kRowsPerPage; a < std::min((p + 1) * kRowsPerPage, count); ++a)
        SetProfileImg(a);
}

ostrac::Enumerator LeaderboardManager::GetProfileImage()
{
    if (!IsWebAddress(Str(SocialSetting(SocialAddress::Graph))))
    {
        Debug::LogWarning("LeaderboardManager: this build names no graph address; the default pictures stay.");
        co_return;
    }
    const int32_t list = listNumber;
    // Holds the list the fetch began with, because a tab change points currentTopList at the other
    // one while this coroutine waits.
    const Ref<List<UserData*>> players = currentTopList;
    const int32_t count = players ? players->Count() : 0;
    for (int32_t i = 0; i < count && ListIsCurrent(list); ++i)
    {
        const Ref<UserData> player = (*players)[i];
        if (player)
            co_yield StartCoroutine(FetchProfilePicture(player->id, i, list));
        // The wait may have outlasted the list, and an old fetch must not touch the new board's
        // rows.
        if (ListIsCurrent(list))
            SetLeaderboardProfileImage(page);
    }
}

void LeaderboardManager::SendGiftOnRow(int32_t row)
{
    const int32_t index = page * MaxIndex + row;
    // Taken from topFriend and not currentTopList, as gifts go to friends only.
    const Ref<List<UserData*>> friends = SocialHelper::topFriend;
    if (!friends || index < 0 || index >= friends->Count() || !(*friends)[index])
    {
        Debug::LogWarning("LeaderboardManager: the gift button of a row past the friends board does nothing.");
        return;
    }
    // Hidden before the answer comes, so the same button cannot send a second gift meanwhile.
    ActivateRecursively(RowOf(giftButton, row), false);
    if (const Ref<GameObject> pointer = RowOf(diamondArrow, row))
        toolkit::TweenPosition::Begin(pointer.Get(), kDiamondArrowSeconds, kDiamondArrowGone)->method =
            toolkit::UITweener::Method::EaseIn;
    Activate(RowOf(txtTime, row), true);
    SetStatusText(row, Str("waiting"));
    // The answer carries no friend id, so SendGiftCallback finds its row through this index.
    lastGiftIndex = index;
    ActiveSendGift((*friends)[index]->id);
}

void LeaderboardManager::ActiveSendGift(const Ref<String>& friendId)
{
    SocialHelper::SendGift(Tollfen::CloudRequestCallback::Create(this, &LeaderboardManager::SendGiftCallback).Get(),
                           friendId);
}

void LeaderboardManager::SendGiftCallback(bool succeeded, int32_t delay)
{
    Debug::Log("SendGiftCallback: {} {}", succeeded ? "True" : "False", delay);
    // Index 13 is row 3 at ten rows a page.
    const int32_t row = lastGiftIndex % kRowsPerPage;
    if (succeeded)
    {
        SetStatusText(row, Str("sent"));
        // The reward must be added before SaveData, or it would not be part of this save.
        if (shopProfile)
            shopProfile->myMoney += kGiftReward;
        DataManager::SaveData();
        Activate(dialogPanel, true);
    }
    else
    {
        Activate(RowOf(txtTime, row), true);
        // A refused gift shows the text made from the delay, and WaitAndHideDelay clears it again;
        // "sent" stays until the rows are next reset or redrawn.
        SetStatusText(row, Str(DelayText(delay)));
        StartCoroutine(WaitAndHideDelay(row));
    }
    diamondSelected = -1;
    Activate(RowOf(diamondArrow, row), false);
}

ostrac::Enumerator LeaderboardManager::WaitAndHideDelay(int32_t row)
{
    co_yield WaitForSeconds::Create(kDelayShownSeconds);
    Activate(RowOf(txtTime, row), false);
}

// txtTime holds plain objects, so the label is looked up on each call; a row without an object or
// a label is passed over.
void LeaderboardManager::SetStatusText(int32_t row, const Ref<String>& text)
{
    const Ref<GameObject> holder = RowOf(txtTime, row);
    if (!Object::Exists(holder.Get()))
        return;
    if (const Ref<toolkit::UILabel> label = holder->GetComponent<toolkit::UILabel>())
        label->set_text(text);
}

// Finds the row by comparing objects, not names. A button that matches no row leaves the selection
// as it was.
void LeaderboardManager::OnDiamondButton(const Ref<GameObject>& button)
{
    for (int32_t row = 0; row < kRowsPerPage; ++row)
    {
        const Ref<GameObject> candidate = RowOf(giftButton, row);
        if (candidate && button && candidate.Get() == button.Get())
        {
            diamondSelected = row;
            return;
        }
    }
}

// No row has the number -1, so every icon swings again.
void LeaderboardManager::OutDiamondButton() { diamondSelected = -1; }

void LeaderboardManager::CheckInbox()
{
    SocialHelper::GetGift(getGiftCallbackDel::Create(this, &LeaderboardManager::GetGiftCallback).Get());
}

void LeaderboardManager::GetGiftCallback()
{
    haveGiftItem = SocialHelper::gift && SocialHelper::gift->Count() > 0;
    // FixedUpdate moves the sign only while it is active, so this also starts and stops its
    // motion.
    Activate(inboxSign, haveGiftItem);
}

void LeaderboardManager::FixedUpdate()
{
    if (!Object::Exists(inboxSign.Get()) || !inboxSign->activeSelf())
        return;
    // Moves between -0.78 and -0.73. PingPong covers 0.05 at a fifteenth of a unit a second, so
    // each way takes 0.75 seconds.
    Extensions::SetPositionY(inboxSign->transform(), Mathf::PingPong(Time::time() / 15.0f, 0.05f) - 0.78f);
}

void LeaderboardManager::Update()
{
    if (loadImgs)
    {
        // Lowered before the start, or every frame would start another fetch.
        loadImgs = false;
        StartCoroutine(GetProfileImage());
    }
    if (Object::Exists(panelLeaderboard.Get()) && panelLeaderboard->activeSelf())
        ShowPagingButtons();
    const auto showSprite = [](const Ref<toolkit::UISprite>& tab, const char* sprite) {
        if (Object::Exists(tab.Get()))
            tab->set_spriteName(Str(sprite));
    };
    if (isGlobal)
    {
        showSprite(topPlayerTab, "world_button_pash");
        showSprite(topFriendsTab, "friend_button");
    }
    else
    {
        showSprite(topPlayerTab, "world_button");
        showSprite(topFriendsTab, "friend_button_push");
        for (int32_t row = 0; row < kRowsPerPage; ++row)
        {
            if (const Ref<Transform> icon = RowOf(diamond, row))
                Extensions::SetLocalEulerAnglesZ(
                    icon, row == diamondSelected ? 0.0f : Mathf::PingPong(Time::time() * 20.0f, 10.0f) - 5.0f);
        }
    }
    if (Object::Exists(arrow.Get()))
    {
        // The same offset goes to x and y, so the arrow moves diagonally up to 10 units from its
        // origin; at 1 second PingPong(15, 10) gives 5.
        const float bob = Mathf::PingPong(Time::time() * 15.0f, 10.0f);
        arrow->set_localPosition(Vector3(arrowOrigin.x + bob, arrowOrigin.y + bob, arrow->localPosition().z));
    }
    if (BackKeyReleased() && canBack && !TutorialManager::isShowTutorial)
        StartCoroutine(LoadMenu());
    // Releasing anywhere ends the selection, even when the pointer is no longer over the button.
    if (Input::GetMouseButtonUp(0))
        diamondSelected = -1;
}

void LeaderboardManager::ClickButton(const Ref<GameObject>& button)
{
    if (!button)
        return;
    // The dialog's button is known by its object, the others by name, so renaming those objects in
    // the scene would disconnect them.
    if (dialogButton && button.Get() == dialogButton.Get())
        Activate(dialogPanel, false);
    else if (button->name()->Equals("ButtonOkTimeout"))
        Activate(panelTimeout, false);
    else if (button->name()->Equals("ButtonCancelLoad"))
    {
        for (int32_t i = 0; panelLoading && i < panelLoading.Length(); ++i)
            ActivateRecursively(panelLoading[i], false);
        // With the request ended, neither its timeout nor a late board answer has any effect.
        EndRequest();
        canBack = true;
    }
}

ostrac::Enumerator LeaderboardManager::LoadInbox()
{
    // Tested once, before the curtain moves. Leaving during a request would take the screen away
    // from under its answer.
    if (loading || TutorialManager::isShowTutorial)
        co_return;
    co_yield StartCoroutine(MoveCurtain(0));
    Application::LoadLevel(Str("Inbox"));
}

ostrac::Enumerator LeaderboardManager::LoadMenu()
{
    // Update has tested canBack and the tutorial, but this method is also registered by name, so
    // it checks for itself.
    if (loading || TutorialManager::isShowTutorial)
        co_return;
    co_yield StartCoroutine(MoveCurtain(0));
    Application::LoadLevel(Str("NewMenu"));
}
}  // namespace bookstore

OSTRAC_GAME_CLASS(bookstore::LeaderboardManager, bookstore::SocialScreen)
{
    OSTRAC_FIELDS(panelLeaderboard, panelBoard, panelLogin, panelShare, dialogPanel, dialogText, dialogButton,
                  inboxSign, arrow, topPlayerTab, topFriendsTab, labelConnection, askLabel, shareLabel, filter,
                  slideSound, nameObj, scoreObj, txtIndex, txtScore, txtTime, giftButton, diamond, diamondArrow);
    // Private working state, registered apart from the scene's objects above.
    OSTRAC_FIELDS(currentTopList, isGlobal, lastGiftIndex, diamondSelected, haveGiftItem, acheivement, shopProfile,
                  arrowOrigin)
        .Private();
    OSTRAC_METHOD(Start);
    OSTRAC_METHOD(Update);
    OSTRAC_METHOD(FixedUpdate);
    OSTRAC_METHOD(OnApplicationPause);
    OSTRAC_METHOD(SetPanel);
    OSTRAC_METHOD(SetLoading);
    OSTRAC_METHOD(TimeOutLogIn);
    OSTRAC_METHOD(CallbackGetScore);
    OSTRAC_METHOD(StartScene);
    OSTRAC_METHOD(RequestLoginFacebook);
    OSTRAC_METHOD(LoginCallback);
    OSTRAC_METHOD(OnGetMeAndFriends);
    OSTRAC_METHOD(RequestTopPlayer);
    OSTRAC_METHOD(RequestTopFriends);
    OSTRAC_METHOD(NextPage);
    OSTRAC_METHOD(PreviousPage);
    OSTRAC_METHOD(GetProfileImage);
    OSTRAC_METHOD(SendGiftCallback);
    OSTRAC_METHOD(WaitAndHideDelay);
    OSTRAC_METHOD(OnDiamondButton);
    OSTRAC_METHOD(OutDiamondButton);
    OSTRAC_METHOD(GetGiftCallback);
    OSTRAC_METHOD(ClickButton);
    OSTRAC_METHOD(LoadInbox);
    OSTRAC_METHOD(LoadMenu);
    OSTRAC_METHOD(ShowSocialBoard);
    OSTRAC_METHOD(HideSocialBoard);
    OSTRAC_METHOD(ClickShare);
    OSTRAC_METHOD(InviteFriends);
    // Each name fixes its row through the template, as the buttons' method takes no argument. A
    // page with more rows would need more names here.
    klass.Method("SendGift0", &bookstore::LeaderboardManager::SendGift<0>);
    klass.Method("SendGift1", &bookstore::LeaderboardManager::SendGift<1>);
    klass.Method("SendGift2", &bookstore::LeaderboardManager::SendGift<2>);
    klass.Method("SendGift3", &bookstore::LeaderboardManager::SendGift<3>);
    klass.Method("SendGift4", &bookstore::LeaderboardManager::SendGift<4>);
    klass.Method("SendGift5", &bookstore::LeaderboardManager::SendGift<5>);
    klass.Method("SendGift6", &bookstore::LeaderboardManager::SendGift<6>);
    klass.Method("SendGift7", &bookstore::LeaderboardManager::SendGift<7>);
    klass.Method("SendGift8", &bookstore::LeaderboardManager::SendGift<8>);
    klass.Method("SendGift9", &bookstore::LeaderboardManager::SendGift<9>);
}
