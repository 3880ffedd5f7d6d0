// Tollfen.Social: the game's one identity (user id, names, e-mail, picture,
// friends), login and logout, posts, invitations and, through the backend
// facade, scores, top lists and gifts. It works through the controller of
// the current network (the social network's or a device-only identity),
// script components on "TollfenObject" made on first use.
#pragma once

#include "Managed/Engine/Events/MoxelAction.h"
#include "Managed/Engine/MonoBehaviour.h"
#include "Managed/Engine/Texture.h"
#include "Managed/Framework/CloudRecords.h"
#include "Platform/ScriptRuntime/Enumerator.h"
#include "Platform/ScriptRuntime/List.h"
#include "Platform/ScriptRuntime/RegistrationAccess.h"
#include "Platform/ScriptRuntime/String.h"

namespace Tollfen
{
class CloudRequestCallback;

enum class SocialNetwork : int32_t
{
    Facebook = 0,
    Private = 1,
};
// The network's name, its text in the backend's records.
ostrac::Ref<ostrac::String> NetworkName(SocialNetwork network);

class SocialCallback : public MoxelEngine::Events::TypedDelegate<SocialCallback>
{
};
class SocialSuccessCallback : public MoxelEngine::Events::TypedDelegate<SocialSuccessCallback, bool>
{
};
class SocialDataCallback : public MoxelEngine::Events::TypedDelegate<SocialDataCallback, bool, ostrac::String*,
                                                                     ostrac::String*, ostrac::String*>
{
};
class SocialPictureCallback : public MoxelEngine::Events::TypedDelegate<SocialPictureCallback, MoxelEngine::Texture*>
{
};

// A network controller. The base keeps the identity, downloads pictures and
// does nothing for the operations a network drives.
class ISocialInterface : public MoxelEngine::MonoBehaviour
{
public:
    // Further requests for the player's own picture after one that brought
    // no texture.
    static constexpr int kPictureRetries = 3;
    // Frames before the first further request; each later one waits twice
    // as long.
    static constexpr int kFirstPictureRetryFrames = 15;

    bool isLoading = false;
    bool isInit = false;
    ostrac::Ref<ostrac::String> userId = ostrac::String::Create("");
    bool isLoggedIn = false;
    ostrac::Ref<ostrac::String> firstName = ostrac::String::Create("");
    ostrac::Ref<ostrac::String> lastName = ostrac::String::Create("");
    ostrac::Ref<ostrac::String> email = ostrac::String::Create("");
    ostrac::Ref<MoxelEngine::Texture> picture;
    ostrac::Ref<SocialSuccessCallback> loginCallback;
    ostrac::Ref<ostrac::List<UserInfo*>> friendList = ostrac::List<UserInfo*>::Create();
    int32_t limitTopFriend = -1;
    int32_t limitTopWorld = -1;

    bool IsLoading() const { return isLoading; }
    bool IsInit() const { return isInit; }
    void SetIsInit(bool value) { isInit = value; }
    ostrac::Ref<ostrac::String> FirstName() const { return firstName; }
    void SetFirstName(const ostrac::Ref<ostrac::String>& value) { firstName = value; }
    ostrac::Ref<ostrac::String> LastName() const { return lastName; }
    void SetLastName(const ostrac::Ref<ostrac::String>& value) { lastName = value; }
    ostrac::Ref<ostrac::String> Email() const { return email; }
    ostrac::Ref<MoxelEngine::Texture> Picture() const { return picture; }
    ostrac::Ref<SocialSuccessCallback> LoginCallback() const { return loginCallback; }
    void SetLoginCallback(const ostrac::Ref<SocialSuccessCallback>& value) { loginCallback = value; }
    ostrac::Ref<ostrac::List<UserInfo*>> FriendList() const { return friendList; }
    int32_t LimitTopFriend() const { return limitTopFriend; }
    void SetLimitTopFriend(int32_t value) { limitTopFriend = value; }
    int32_t LimitTopWorld() const { return limitTopWorld; }
    void SetLimitTopWorld(int32_t value) { limitTopWorld = value; }

    virtual ostrac::Ref<ostrac::String> UserId() { return userId; }
    virtual bool IsLoggedIn() { return isLoggedIn; }
    virtual void Init() {}
    virtual void Login(SocialSuccessCallback*) {}
    virtual void LoginWithCompleteData(int32_t, int32_t, SocialSuccessCallback*) {}
    virtual void LogOut() {}
    virtual void Invite(SocialSuccessCallback*) {}
    virtual void PostScore(int32_t, SocialSuccessCallback*) {}
    virtual void PostRecommend(SocialSuccessCallback*) {}
    virtual void PostAchivement(const ostrac::Ref<ostrac::String>&, SocialSuccessCallback*) {}
    virtual void LoadProfilePicture(const ostrac::Ref<ostrac::String>&, SocialPictureCallback*) {}

    // Downloads the address and calls the callback with the texture (null
    // when none came).
    ostrac::Enumerator GetProfilePicture(ostrac::Ref<ostrac::String> url, ostrac::Ref<SocialPictureCallback> callback);
    // The player's own picture: kept when a texture came; otherwise asked
    // for again, at most kPictureRetries times with growing delays, after
    // which no picture is kept and the failure is logged once.
    void SetMyPicture(MoxelEngine::Texture* texture);

private:
    OSTRAC_REGISTRATION_ACCESS;

    ostrac::Enumerator RetryMyPicture(int frames);

    int32_t m_PictureRetries = 0;
};

class Social : public ostrac::Object
{
public:
    // The controller registered for the current network; when none is
    // registered, SetupSocialNetwork first. Null, logged, when
    // "TollfenObject" does not exist.
    static ostrac::Ref<ISocialInterface> CurrentNetworkController();
    // Controllers registered: logs the current one out. Otherwise adds one
    // controller per network to "TollfenObject".
    static void SetupSocialNetwork();
    static void SelectNetwork(SocialNetwork network);
    static SocialNetwork Network();
    static int32_t Score();
    static ostrac::Ref<ostrac::List<UserInfo*>> TopFriends();
    static ostrac::Ref<ostrac::List<UserInfo*>> TopWorlds();
    // The gifts the backend found for the player, filled by the backend facade.
    static ostrac::Ref<ostrac::List<RequestInfo*>> Gifts();

    // Forwarded to the current controller; neutral answers without one.
    static bool IsInit();
    static void SetIsInit(bool value);
    static bool IsLoggedIn();
    static ostrac::Ref<ostrac::String> UserID();
    static ostrac::Ref<ostrac::String> FirstName();
    static ostrac::Ref<ostrac::String> LastName();
    static ostrac::Ref<ostrac::String> Email();
    static ostrac::Ref<MoxelEngine::Texture> Picture();
    static ostrac::Ref<ostrac::List<UserInfo*>> FriendList();
    static bool isLoading();
    static void Init();
    static void Login(SocialSuccessCallback* callback);
    static void LoginWithCompleteData(int32_t limitTopWorld, int32_t limitTopFriend, SocialSuccessCallback* callback);
    static void Invite(SocialSuccessCallback* callback);
    static void PostRecommend(SocialSuccessCallback* callback);
    static void PostAchivement(const ostrac::Ref<ostrac::String>& id, SocialSuccessCallback* callback);
    static void PostScore(int32_t score, SocialSuccessCallback* callback);
    static void LoadProfilePicture(const ostrac::Ref<ostrac::String>& userId, SocialPictureCallback* callback);
    static void Logout();

    // Through the backend facade, with the current identity.
    static void SubmitUser();
    static void SubmitScore(int32_t score);
    static void GetGift(SocialCallback* callback);
    static void SendGift(const ostrac::Ref<ostrac::String>& receiverId, const ostrac::Ref<ostrac::String>& payload,
                         CloudRequestCallback* callback);
    static void AcceptGift(const ostrac::Ref<ostrac::String>& requestId, SocialSuccessCallback* callback);
    static void IgnoreGift(const ostrac::Ref<ostrac::String>& requestId, SocialSuccessCallback* callback);
    static void GetTopWorld(int32_t limit, SocialCallback* callback);
    static void GetTopFriend(int32_t limit, SocialCallback* callback);

    // The two steps after a login's own data: the world list, then the
    // friend list, then the login callback when limits were given.
    static void TopWorldHandler(ostrac::List<UserInfo*>* list);
    static void TopFriendHandler(ostrac::List<UserInfo*>* list);

    // Registers a controller for a network (the setup does it for both).
    static void SetController(SocialNetwork network, const ostrac::Ref<ISocialInterface>& controller);
    // Drops the controllers and lists, so a test program ends with none alive.
    static void ResetForTests();

    class State;

private:
    OSTRAC_REGISTRATION_ACCESS;

    // Behind a static field of the class, so the runtime releases it when it shuts down.
    static State& Held();
    static ostrac::Ref<ostrac::Object> s_State;
};
}  // namespace Tollfen
