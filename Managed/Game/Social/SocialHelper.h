// SocialHelper: the social screens' wrapper behaviour, one live instance
// kept across scene loads, with the top lists of all players and of the
// friends as the screens show them.
#pragma once

#include "Managed/Engine/Events/MoxelAction.h"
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

// Called when a top list has been refilled.
class getMeAndFriendCallbackDel : public MoxelEngine::Events::TypedDelegate<getMeAndFriendCallbackDel>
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

    static Ref<List<UserData*>> topWorld;
    static Ref<List<UserData*>> topFriend;
    static Ref<List<UserData*>> invite;
    static Ref<List<UserData*>> gift;

private:
    OSTRAC_REGISTRATION_ACCESS;

    static void TopWorldArrived();
    static void TopFriendArrived();

    Ref<loginCallbackDel> loginCallback;
    static Ref<SocialHelper> instance;
    static Ref<getMeAndFriendCallbackDel> topWorldCallback;
    static Ref<getMeAndFriendCallbackDel> topFriendCallback;
};
}  // namespace bookstore
