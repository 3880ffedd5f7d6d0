/*
 * Stands between the screens and the framework's social calls. A list request stores the screen's
 * callback in a static slot and passes the framework one of the Arrived functions, which copies
 * the framework's answer into a shared static list and then runs the stored callback. Login works
 * through the live instance instead and keeps its callback there. Awake has to run first, because
 * it makes the lists and sets the instance.
 */
#include "Managed/Game/Social/SocialHelper.h"

#include <string>

#include "Managed/Framework/CloudRecords.h"
#include "Managed/Game/Social/SocialManager.h"

namespace bookstore
{
namespace
{
void RefillGifts(List<RequestData*>* rows, List<Tollfen::RequestInfo*>* answer)
{
    // The list is emptied in place, not replaced, so whoever already holds it sees the new rows. A
    // null answer leaves it empty.
    rows->Clear();
    for (int32_t i = 0; answer != nullptr && i < answer->Count(); ++i)
    {
        const Ref<Tollfen::RequestInfo> request = (*answer)[i];
        // Empty entries are skipped, so the list can end up shorter than the answer and its
        // positions need not match.
        if (!request)
            continue;
        Ref<RequestData> row = New<RequestData>();
        row->id = request->requestId;
        row->sender = request->senderId;
        row->firstname = request->firstName;
        rows->Add(row.Get());
    }
}
}  // namespace

// Works like RefillGifts, in place and skipping empty entries. The number is turned into text
// here, so a score of 1200 is kept as "1200".
void SocialHelper::Refill(List<UserData*>* rows, List<Tollfen::UserInfo*>* answer)
{
    rows->Clear();
    for (int32_t i = 0; answer != nullptr && i < answer->Count(); ++i)
    {
        const Ref<Tollfen::UserInfo> user = (*answer)[i];
        if (!user)
            continue;
        Ref<UserData> row = New<UserData>();
        row->id = user->id;
        row->firstName = user->firstName;
        row->lastName = user->lastName;
        row->score = String::Create(std::to_string(user->score).c_str());
        rows->Add(row.Get());
    }
}

// These references stay empty until the first Awake fills them.
Ref<List<UserData*>> SocialHelper::topWorld;
Ref<List<UserData*>> SocialHelper::topFriend;
Ref<List<UserData*>> SocialHelper::invite;
Ref<List<RequestData*>> SocialHelper::gift;
Ref<SocialHelper> SocialHelper::instance;
// There is one slot for each kind of request. A second request made before the first is answered
// replaces its callback, and both answers then run the newer one.
Ref<getMeAndFriendCallbackDel> SocialHelper::topWorldCallback;
Ref<getMeAndFriendCallbackDel> SocialHelper::topFriendCallback;
Ref<getGiftCallbackDel> SocialHelper::giftCallback;

void SocialHelper::Awake()
{
    // The test is for a live object, not just a set reference. A later copy leaves before the
    // lists are made, so the rows already gathered survive.
    if (MoxelEngine::Object::Exists(instance.Get()))
    {
        set_enabled(false);
        return;
    }
    DontDestroyOnLoad(gameObject());
    instance = Ref<SocialHelper>(this);
    topWorld = List<UserData*>::Create();
    topFriend = List<UserData*>::Create();
    invite = List<UserData*>::Create();
    gift = List<RequestData*>::Create();
}

// The argument is ignored: success or failure is told by which of the two handlers is called.
void SocialHelper::LoginSucceededHandler(bool)
{
    // The read is given no callback, so loginCallback's receiver is not told here when the player
    // and friends have arrived.
    SocialManager::GetMeAndFriends(nullptr);
    if (loginCallback)
        loginCallback->Invoke(true);
}

void SocialHelper::LoginFailedHandler(bool)
{
    if (loginCallback)
        loginCallback->Invoke(false);
}

void SocialHelper::Login(loginCallbackDel* callback)
{
    if (!MoxelEngine::Object::Exists(instance.Get()))
    {
        Debug::LogError("SocialHelper.Login: there is no live SocialHelper (the boot scene makes it); the login "
                        "is reported as failed.");
        if (callback != nullptr)
            callback->Invoke(false);
        return;
    }
    // Stored before anything else, because the logged-in branch below calls the handler, and with
    // it this callback, before Login returns. A new login replaces the callback of an earlier one.
    instance->loginCallback = callback;
    if (!SocialManager::IsLoggedIn())
        SocialManager::Connect(
            Tollfen::SocialSuccessCallback::Create(instance.Get(), &SocialHelper::LoginSucceededHandler).Get(),
            Tollfen::SocialSuccessCallback::Create(instance.Get(), &SocialHelper::LoginFailedHandler).Get());
    else
        instance->LoginSucceededHandler(true);
}

void SocialHelper::GetTopWorld(getMeAndFriendCallbackDel* callback, int32_t count)
{
    // The slot is filled before the request goes out, so the callback is in place however soon the
    // answer comes.
    topWorldCallback = callback;
    Tollfen::Social::GetTopWorld(count, Tollfen::SocialCallback::Create(&TopWorldArrived).Get());
}

void SocialHelper::GetTopFriend(getMeAndFriendCallbackDel* callback, int32_t count)
{
    topFriendCallback = callback;
    Tollfen::Social::GetTopFriend(count, Tollfen::SocialCallback::Create(&TopFriendArrived).Get());
}

// The refill comes before the callback, so the receiver finds the new rows in topWorld. The
// callback stays in its slot afterwards.
void SocialHelper::TopWorldArrived()
{
    // Before Awake there is no list to fill. The callback still runs, so a waiting screen gets its
    // answer.
    if (topWorld)
        Refill(topWorld.Get(), Tollfen::Social::TopWorlds().Get());
    if (topWorldCallback)
        topWorldCallback->Invoke();
}

void SocialHelper::TopFriendArrived()
{
    if (topFriend)
        Refill(topFriend.Get(), Tollfen::Social::TopFriends().Get());
    if (topFriendCallback)
        topFriendCallback->Invoke();
}

void SocialHelper::GetGift(getGiftCallbackDel* callback)
{
    giftCallback = callback;
    Tollfen::Social::GetGift(Tollfen::SocialCallback::Create(&GiftsArrived).Get());
}

// Follows the same order as the top lists: gift is refilled first, then the callback reads it.
void SocialHelper::GiftsArrived()
{
    if (gift)
        RefillGifts(gift.Get(), Tollfen::Social::Gifts().Get());
    if (giftCallback)
        giftCallback->Invoke();
}

void SocialHelper::SendGift(Tollfen::CloudRequestCallback* callback, const Ref<String>& receiver)
{
    Tollfen::Social::SendGift(receiver, Str(""), callback);
}

void SocialHelper::AcceptGift(Tollfen::SocialSuccessCallback* callback, const Ref<String>& giftId)
{
    Tollfen::Social::AcceptGift(giftId, callback);
}

// The callback runs inside this call, so the caller must be ready for it before calling. The
// invite list stays as it is.
void SocialHelper::GetInvite(inviteCallbackDel* callback)
{
    if (callback != nullptr)
        callback->Invoke();
}

void SocialHelper::SendInvite(Tollfen::CloudRequestCallback* callback, const Ref<String>&)
{
    // False with a delay of 0 reports that nothing was sent and that there is no wait.
    if (callback != nullptr)
        callback->Invoke(false, 0);
}
}  // namespace bookstore

// The registered names are those of the C++ fields, so renaming a field means changing its entry
// here too.
OSTRAC_GAME_CLASS(bookstore::RequestData, ostrac::Object) { OSTRAC_FIELDS(id, sender, firstname); }
OSTRAC_GAME_CLASS(bookstore::getGiftCallbackDel, ostrac::MulticastDelegate)
{
    MoxelEngine::Events::DelegateBase::DescribeFields(klass);
}
OSTRAC_GAME_CLASS(bookstore::inviteCallbackDel, ostrac::MulticastDelegate)
{
    MoxelEngine::Events::DelegateBase::DescribeFields(klass);
}
OSTRAC_GAME_CLASS(bookstore::UserData, ostrac::Object) { OSTRAC_FIELDS(id, firstName, lastName, score); }
OSTRAC_GAME_CLASS(bookstore::getMeAndFriendCallbackDel, ostrac::MulticastDelegate)
{
    MoxelEngine::Events::DelegateBase::DescribeFields(klass);
}
OSTRAC_GAME_CLASS(bookstore::loginCallbackDel, ostrac::MulticastDelegate)
{
    MoxelEngine::Events::DelegateBase::DescribeFields(klass);
}
// Registers both the per-object callback and the shared static lists and slots, as well as the two
// handlers that Login wraps in delegates.
OSTRAC_GAME_CLASS(bookstore::SocialHelper, MoxelEngine::MonoBehaviour)
{
    OSTRAC_FIELDS(loginCallback).Private();
    OSTRAC_STATIC_FIELD(topWorld);
    OSTRAC_STATIC_FIELD(topFriend);
    OSTRAC_STATIC_FIELD(invite);
    OSTRAC_STATIC_FIELD(gift);
    OSTRAC_STATIC_FIELD(instance).Private();
    OSTRAC_STATIC_FIELD(topWorldCallback).Private();
    OSTRAC_STATIC_FIELD(topFriendCallback).Private();
    OSTRAC_STATIC_FIELD(giftCallback).Private();
    OSTRAC_METHOD(LoginSucceededHandler);
    OSTRAC_METHOD(LoginFailedHandler);
}
