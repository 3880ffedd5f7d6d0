/*
 * Shows the gift list in pages and removes a gift once its acceptance is confirmed. Start asks for
 * the list and starts a timeout, CallbackShowInbox fills the board, and Update then starts the
 * picture fetch when it sees loadImgs. Rows, pictures and accept buttons all work by index into
 * SocialHelper::gift, so a removal has to redo the paging and restart the fetch. listNumber ties a
 * fetch to one state of the list, as requestNumber ties a timeout to one request.
 */
#include "Managed/Game/Social/InboxManager.h"

#include <algorithm>

#include "Managed/Engine/Application.h"
#include "Managed/Engine/AudioListener.h"
#include "Managed/Engine/Mathf.h"
#include "Managed/Engine/Time.h"
#include "Managed/Engine/YieldInstructions.h"
#include "Managed/Game/Data/DataManager.h"
#include "Managed/Game/Data/TextManager.h"
#include "Managed/Game/Extensions.h"
#include "Managed/Game/Screens/Activation.h"
#include "Managed/Game/Screens/NewsAnswer.h"
#include "Managed/Game/Social/SocialAddresses.h"
#include "Managed/Game/Social/SocialRowText.h"
#include "Managed/Game/SoundManager.h"

namespace bookstore
{
namespace
{
void ShowInboxLoading(const ostrac::Array<Ref<GameObject>>& panels, bool shown)
{
    for (int32_t i = 0; panels && i < panels.Length(); ++i)
        ActivateRecursively(panels[i], shown);
}

int32_t GiftCount() { return SocialHelper::gift ? SocialHelper::gift->Count() : 0; }
}  // namespace

void InboxManager::Start()
{
    LoadGameDataWhenMissing();
    shopProfile = DataManager::shopProfile;
    StartCoroutine(MoveCurtain(1));
    // Opened before the timeout and the gift request: the timeout takes its requestNumber from
    // here, and CallbackShowInbox drops an answer that finds nothing loading.
    BeginRequest();
    SetPanel(false, true);
    StartCoroutine(TimeOutLogIn());
    SocialHelper::GetGift(getGiftCallbackDel::Create(this, &InboxManager::CallbackShowInbox).Get());
    MoxelEngine::AudioListener::set_volume(SoundManager::soundOn ? 1.0f : 0.0f);
    if (Object::Exists(timeoutLabel.Get()))
        timeoutLabel->set_text(TextManager::GetText(Str("Timeout")));
}

void InboxManager::SetPanel(bool boardShown, bool loadingShown)
{
    ActivateRecursively(panelInbox, boardShown);
    ActivateRecursively(panelBoard, boardShown);
    ShowInboxLoading(panelLoading, loadingShown);
}

void InboxManager::CallbackShowInbox()
{
    // The timeout and the cancel button both end the request, so an answer that comes after either
    // is dropped here.
    if (!loading)
        return;
    const int32_t count = GiftCount();
    StartList(count);
    if (count == 0)
    {
        SetPanel(false, false);
        Activate(emptyUI, true);
    }
    else
    {
        Activate(emptyUI, false);
        SetPanel(true, false);
        hideInboxProfile();
        showInboxProfile(page);
        loadImgs = true;
    }
    EndRequest();
}

void InboxManager::hideInboxProfile() { ResetScroll(); }

void InboxManager::showInboxProfile(int32_t p)
{
    const int32_t count = GiftCount();
    if (count == 0)
    {
        HideRowsPastEnd(0);
        Activate(emptyUI, true);
        return;
    }
    Activate(emptyUI, false);
    // With ten rows a page and 23 gifts, page 2 ends at min(30, 23) = 23 and fills rows 0 to 2.
    const int32_t end = std::min(p * kRowsPerPage + kRowsPerPage, count);
    HideRowsPastEnd(end);
    for (int32_t v = p * kRowsPerPage; v < end; ++v)
    {
        // v counts through the whole list and e is the row on the page: gift 13 goes to row 3.
        const int32_t e = v % kRowsPerPage;
        const Ref<RequestData> gift = (*SocialHelper::gift)[v];
        SetProfileImg(v);
        if (e < board.Length())
            ActivateRecursively(board[e], true);
        if (gift && e < txtName.Length() && Object::Exists(txtName[e].Get()))
        {
            // The name is another player's text, so it must be shown as typed and not read as
            // markup.
            txtName[e]->set_supportEncoding(false);
            txtName[e]->set_text(TwoLineName(gift->firstname));
        }
    }
    RepositionRows();
}

ostrac::Enumerator InboxManager::GetProfileImage()
{
    if (!IsWebAddress(Str(SocialSetting(SocialAddress::Graph))))
    {
        Debug::LogWarning("InboxManager: this build names no graph address; the default pictures stay.");
        co_return;
    }
    const int32_t list = listNumber;
    // GiftCount is read again on each pass because an accepted gift can shorten the list while the
    // coroutine waits.
    for (int32_t i = 0; i < GiftCount() && ListIsCurrent(list); ++i)
    {
        const Ref<RequestData> gift = (*SocialHelper::gift)[i];
        if (gift)
            co_yield StartCoroutine(FetchProfilePicture(gift->sender, i, list));
        // Checked again after the wait, since the list may have changed meanwhile. Redrawing after
        // each fetch lets pictures appear one by one.
        if (ListIsCurrent(list))
            showInboxProfile(page);
    }
}

void InboxManager::ShowPage(int32_t newPage)
{
    page = newPage;
    hideInboxProfile();
    showInboxProfile(page);
}

void InboxManager::NextPage()
{
    if (!loading && page < maxPage - 1)
        ShowPage(page + 1);
}

void InboxManager::PreviousPage()
{
    if (!loading && page > 0)
        ShowPage(page - 1);
}

void InboxManager::AcceptGiftOnRow(int32_t row)
{
    // Row 3 on page 2 is gift 23 at ten rows a page.
    const int32_t index = page * kRowsPerPage + row;
    if (index < 0 || index >= GiftCount() || !(*SocialHelper::gift)[index])
    {
        Debug::LogWarning("InboxManager: the accept button of a row past the gifts does nothing.");
        return;
    }
    // The reply keeps the gift's id and not its index, because other answers may shift the indices
    // before this one comes.
    Ref<InboxAcceptReply> reply = New<InboxAcceptReply>();
    reply->giftId = (*SocialHelper::gift)[index]->id;
    reply->inbox = Ref<InboxManager>(this);
    SocialHelper::AcceptGift(Tollfen::SocialSuccessCallback::Create(reply.Get(), &InboxAcceptReply::Answered).Get(),
                             reply->giftId);
    ShowDialog();
}

void InboxAcceptReply::Answered(bool succeeded)
{
    // The inbox may be gone by the time the backend answers.
    if (MoxelEngine::Object::Exists(inbox.Get()))
        inbox->CallbackAcceptGift(giftId, succeeded);
    inbox = nullptr;
}

void InboxManager::ShowDialog()
{
    if (Object::Exists(textDialog.Get()))
        textDialog->set_text(TextManager::GetText(Str("DialogAcceptGift")));
    Activate(panelDialog, true);
}

void InboxManager::HideDialog() { Activate(panelDialog, false); }

void InboxManager::CallbackAcceptGift(const Ref<String>& giftId, bool succeeded)
{
    if (!succeeded || !giftId)
        return;
    int32_t index = -1;
    // Stops at the first match, as index is then no longer negative.
    for (int32_t i = 0; i < GiftCount() && index < 0; ++i)
    {
        const Ref<RequestData> gift = (*SocialHelper::gift)[i];
        if (gift && SameText(gift->id, giftId))
            index = i;
    }
    // A gift accepted twice is already gone at the second answer, so it earns no second jewel.
    if (index < 0)
        return;
    SocialHelper::gift->RemoveAt(index);
    // Pictures are matched to gifts by index, so both lists must lose the same entry; the picture
    // list may be shorter.
    if (index < profileImgs->Count())
        profileImgs->RemoveAt(index);
    if (shopProfile)
        shopProfile->myJewel += kAcceptReward;
    DataManager::SaveData();
    // The pictures' indices have moved: a running fetch stops, and a new one
    // goes over what is left.
    ++listNumber;
    loadImgs = GiftCount() > 0;
    maxPage = PageCount(GiftCount());
    // Accepting the only gift on page 1 leaves ten gifts on one page, so page falls back to min(1,
    // 0) = 0. The outer max keeps it at 0 when maxPage is 0.
    ShowPage(std::max(0, std::min(page, maxPage - 1)));
}

void InboxManager::Update()
{
    if (loadImgs)
    {
        // Cleared first, so each raised flag starts one fetch and not one every frame.
        loadImgs = false;
        StartCoroutine(GetProfileImage());
    }
    if (Object::Exists(panelInbox.Get()) && panelInbox->activeSelf())
        ShowPagingButtons();
    // Floats the object between -10 and 10. At 2 seconds PingPong(30, 20) is 10, which puts it at
    // 0.
    if (Object::Exists(emptyUI.Get()))
        Extensions::SetLocalPositionY(emptyUI->transform(), Mathf::PingPong(Time::time() * 15.0f, 20.0f) - 10.0f);
    if (BackKeyReleased() && canBack)
        StartCoroutine(LoadLeaderboard());
}

// Not a coroutine itself, so requestNumber is read at the call and not when the wait ends.
ostrac::Enumerator InboxManager::TimeOutLogIn() { return TimeOutRequest(requestNumber); }

ostrac::Enumerator InboxManager::TimeOutRequest(int32_t request)
{
    co_yield WaitForSeconds::Create(kLoginTimeoutSeconds);
    // The request may have been answered or cancelled during the wait; the timeout panel must then
    // stay away.
    if (!Awaiting(request))
        co_return;
    ShowInboxLoading(panelLoading, false);
    EndRequest();
    Activate(panelTimeout, true);
}

void InboxManager::ClickButton(const Ref<GameObject>& button)
{
    if (!button)
        return;
    if (button->name()->Equals("ButtonOkTimeout"))
        Activate(panelTimeout, false);
    else if (button->name()->Equals("ButtonCancelLoad"))
    {
        SetPanel(false, false);
        Activate(emptyUI, true);
        // Ending the request also makes CallbackShowInbox ignore the answer if it still comes.
        EndRequest();
    }
}

ostrac::Enumerator InboxManager::LoadLeaderboard()
{
    co_yield StartCoroutine(MoveCurtain(0));
    Application::LoadLevel(Str("Leaderboard"));
}
}  // namespace bookstore

OSTRAC_GAME_CLASS(bookstore::InboxManager, bookstore::SocialScreen)
{
    OSTRAC_FIELDS(panelInbox, panelBoard, panelDialog, textDialog, emptyUI, shopProfile);
    OSTRAC_METHOD(Start);
    OSTRAC_METHOD(Update);
    OSTRAC_METHOD(SetPanel);
    OSTRAC_METHOD(CallbackShowInbox);
    OSTRAC_METHOD(GetProfileImage);
    OSTRAC_METHOD(NextPage);
    OSTRAC_METHOD(PreviousPage);
    OSTRAC_METHOD(ShowDialog);
    OSTRAC_METHOD(HideDialog);
    OSTRAC_METHOD(TimeOutLogIn);
    OSTRAC_METHOD(ClickButton);
    OSTRAC_METHOD(LoadLeaderboard);
    // AcceptGift takes no argument, so each row's button needs a name of its own, with the row
    // fixed by the template.
    klass.Method("AcceptGift0", &bookstore::InboxManager::AcceptGift<0>);
    klass.Method("AcceptGift1", &bookstore::InboxManager::AcceptGift<1>);
    klass.Method("AcceptGift2", &bookstore::InboxManager::AcceptGift<2>);
    klass.Method("AcceptGift3", &bookstore::InboxManager::AcceptGift<3>);
    klass.Method("AcceptGift4", &bookstore::InboxManager::AcceptGift<4>);
    klass.Method("AcceptGift5", &bookstore::InboxManager::AcceptGift<5>);
    klass.Method("AcceptGift6", &bookstore::InboxManager::AcceptGift<6>);
    klass.Method("AcceptGift7", &bookstore::InboxManager::AcceptGift<7>);
    klass.Method("AcceptGift8", &bookstore::InboxManager::AcceptGift<8>);
    klass.Method("AcceptGift9", &bookstore::InboxManager::AcceptGift<9>);
}
OSTRAC_GAME_CLASS(bookstore::InboxAcceptReply, ostrac::Object) { OSTRAC_FIELDS(giftId, inbox); }
