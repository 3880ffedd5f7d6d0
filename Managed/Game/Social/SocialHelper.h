// SocialHelper: the social screens' wrapper behaviour, one live instance
// kept across scene loads, with the top lists of all players and of the
// friends and the gifts waiting for the player as the screens show them.
#pragma once

#include "Managed/Engine/Events/MoxelAction.h"
#include "Managed/Framework/Cloud.h"
#include "Managed/Framework/Social.h"
#include "Managed/Game/GameScript.h"

namespace bookstore
{
// One row of a top list; the score as decimal text.
class UserData : public ostrac::Object
{
public:
    Ref<String> id;
    Ref<String> firstName;
    Ref<String> lastName;
    Ref<String> score;
};

// One gift waiting for the player: the backend's gift id, the sender's id
// and first name.
class RequestData : public ostrac::Object
{
public:
    Ref<String> id;
    Ref<String> sender;
    Ref<String> firstname;
};

// Called when a top list has been refilled.
class getMeAndFriendCallbackDel : public MoxelEngine::Events::TypedDelegate<getMeAndFriendCallbackDel>
{
};
// Called when the gift list has been refilled.
class getGiftCallbackDel : public MoxelEngine::Events::TypedDelegate<getGiftCallbackDel>
{
};
// Called when the (never fetched) invitation list is ready.
class inviteCallbackDel : public MoxelEngine::Events::TypedDelegate<inviteCallbackDel>
{
};
// Called with the result of a login.
class loginCallbackDel : public MoxelEngine::Events::TypedDelegate<loginCallbackDel, bool>
{
};

class SocialHelper : public MoxelEngine::MonoBehaviour
{
public:
    // The first SocialHelper keeps its object across scene loads, becomes
    // the instance and makes the four empty lists; any later one disables
    // itself.
    void Awake();
    // Reads the player and the friends, then calls loginCallback with true.
    void LoginSucceededHandler(bool result);
    // Calls loginCallback with false.
    void LoginFailedHandler(bool result);
    // Logs the player in through the live instance, which keeps callback:
    // a new connection unless a user is logged in already, when the success
    // handler runs at once. Without a live instance (a room reached without
    // the boot scene) the error is logged and callback is called with false.
    static void Login(loginCallbackDel* callback);

    // Ask the framework for the top `count` scores of all players or of the
    // friends; the answer refills topWorld or topFriend, then the callback
    // runs.
    static void GetTopWorld(getMeAndFriendCallbackDel* callback, int32_t count);
    static void GetTopFriend(getMeAndFriendCallbackDel* callback, int32_t count);

    // Ask the framework for the gifts waiting for the player; the answer
    // refills gift, then the callback runs.
    static void GetGift(getGiftCallbackDel* callback);
    // A gift with an empty payload to the receiver; the framework's
    // (success, seconds until the next may go) reaches the callback.
    static void SendGift(Tollfen::CloudRequestCallback* callback, const Ref<String>& receiver);
    // Marks the gift accepted; the framework calls the callback.
    static void AcceptGift(Tollfen::SocialSuccessCallback* callback, const Ref<String>& giftId);
    // No invitation list is fetched: the callback runs at once.
    static void GetInvite(inviteCallbackDel* callback);
    // Invitations go through the network's dialog, not one by one: the
    // callback gets (false, 0) at once.
    static void SendInvite(Tollfen::CloudRequestCallback* callback, const Ref<String>& receiver);

    // Empties rows and fills it with one record per entry of the answer.
    static void Refill(List<UserData*>* rows, List<Tollfen::UserInfo*>* answer);

    static Ref<List<UserData*>> topWorld;
    static Ref<List<UserData*>> topFriend;
    static Ref<List<UserData*>> invite;
    static Ref<List<RequestData*>> gift;

private:
    OSTRAC_REGISTRATION_ACCESS;

    static void TopWorldArrived();
    static void TopFriendArrived();
    static void GiftsArrived();

    Ref<loginCallbackDel> loginCallback;
    static Ref<SocialHelper> instance;
    static Ref<getMeAndFriendCallbackDel> topWorldCallback;
    static Ref<getMeAndFriendCallbackDel> topFriendCallback;
    static Ref<getGiftCallbackDel> giftCallback;
};
}  // namespace bookstore
