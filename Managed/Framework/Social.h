// The social facade as the backend facade reads it: the current network and
// its controller's identity (user id, names, friends), the gifts the
// backend found, and picture loading. Controllers are script components
// kept per network; without one for the current network the player is not
// logged in and has no identity.
#pragma once

#include "Managed/Engine/Events/MoxelAction.h"
#include "Managed/Engine/MonoBehaviour.h"
#include "Managed/Engine/Texture.h"
#include "Managed/Framework/CloudRecords.h"
#include "Platform/ScriptRuntime/List.h"
#include "Platform/ScriptRuntime/RegistrationAccess.h"
#include "Platform/ScriptRuntime/String.h"

namespace Tollfen
{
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
class SocialPictureCallback : public MoxelEngine::Events::TypedDelegate<SocialPictureCallback, MoxelEngine::Texture*>
{
};

// A network controller. The base keeps the identity and does nothing for
// the operations a network drives.
class ISocialInterface : public MoxelEngine::MonoBehaviour
{
public:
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
};

class Social : public ostrac::Object
{
public:
    static void Init() {}

    static SocialNetwork Network();
    // The current network's controller; null when it has none.
    static ostrac::Ref<ISocialInterface> Controller();
    static bool IsLoggedIn();
    // Empty texts without a controller.
    static ostrac::Ref<ostrac::String> UserID();
    static ostrac::Ref<ostrac::String> FirstName();
    static ostrac::Ref<ostrac::String> LastName();
    // An empty list without a controller.
    static ostrac::Ref<ostrac::List<UserInfo*>> FriendList();
    // The gifts the backend found for the player, filled by the backend facade.
    static ostrac::Ref<ostrac::List<RequestInfo*>> Gifts();
    static void LoadProfilePicture(const ostrac::Ref<ostrac::String>& userId, SocialPictureCallback* callback);

    // The current network and the controllers by network.
    static void SetNetwork(SocialNetwork network);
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
