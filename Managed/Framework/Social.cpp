/*
 * Routes the game's social calls to the controller of the selected network, and sends users,
 * scores, gifts and leaderboard requests to Cloud. The facade's data sits in one State object made
 * on first use, and the controllers are added to the service object when one is first needed.
 * Leaderboard answers return through two handlers, which store the list and call the waiting
 * callback. During a login with complete data they also lead from the world list to the friend
 * list and on to the login callback. The base controller downloads pictures and retries the
 * player's own.
 */
#include "Managed/Framework/Social.h"

#include <map>
#include <string>

#include "Managed/Engine/Debug.h"
#include "Managed/Engine/YieldInstructions.h"
#include "Managed/Engine/GameObject.h"
#include "Managed/Engine/WWW.h"
#include "Managed/Framework/Cloud.h"
#include "Managed/Framework/FacebookSocial.h"
#include "Managed/Framework/FrameworkAssembly.h"
#include "Managed/Framework/PrivateSocial.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"

namespace Tollfen
{
namespace
{
using ostrac::Ref;
using ostrac::String;

Ref<String> Empty() { return String::Create(""); }

Ref<MoxelEngine::GameObject> ServiceObject()
{
    return MoxelEngine::GameObject::Find(String::Create(kServiceObjectName));
}
}  // namespace

// Any value other than Private yields "Facebook".
ostrac::Ref<ostrac::String> NetworkName(SocialNetwork network)
{
    return ostrac::String::Create(network == SocialNetwork::Private ? "Private" : "Facebook");
}

// Identity, pictures.

ostrac::Enumerator ISocialInterface::GetProfilePicture(Ref<String> url, Ref<SocialPictureCallback> callback)
{
    // url and callback are taken by value, so the coroutine holds its own references while it
    // waits.
    Ref<MoxelEngine::WWW> download = MoxelEngine::WWW::Create(url);
    while (!download->isDone())
        co_yield nullptr;
    // A failed download leaves texture null and the callback still runs, which is how SetMyPicture
    // learns that it has to retry.
    Ref<MoxelEngine::Texture2D> texture;
    if (!download->error())
        texture = download->texture();
    if (callback)
        callback->Invoke(texture.Get());
}

// Receives the result of a picture load, where null means failure. A failure starts another load
// after a wait until kPictureRetries is used up. Success and giving up both reset the counter, so
// the next load starts with a full set of retries.
void ISocialInterface::SetMyPicture(MoxelEngine::Texture* texture)
{
    if (texture != nullptr)
    {
        picture = texture;
        m_PictureRetries = 0;
        return;
    }
    if (m_PictureRetries >= kPictureRetries)
    {
        // The first load is not a retry, hence the plus one: if kPictureRetries were 3, four loads
        // would have failed by now.
        MoxelEngine::Debug::LogWarning(
            String::Create(("The player's picture could not be downloaded after " +
                            std::to_string(kPictureRetries + 1) + " tries; the player has no picture")
                               .c_str())
                .Get());
        m_PictureRetries = 0;
        return;
    }
    // The wait doubles with each retry: shifts by 0, 1 and 2 give one, two and four times
    // kFirstPictureRetryFrames. The counter goes up after the shift, or the first wait would
    // already be doubled.
    const int frames = kFirstPictureRetryFrames << m_PictureRetries;
    ++m_PictureRetries;
    StartCoroutine(RetryMyPicture(frames));
}

// Waits one frame per yield, then loads again with SetMyPicture as the callback, which closes the
// retry loop. UserId() is read after the wait, so the load uses the id held at that time.
ostrac::Enumerator ISocialInterface::RetryMyPicture(int frames)
{
    for (int i = 0; i < frames; ++i)
        co_yield nullptr;
    LoadProfilePicture(UserId(), SocialPictureCallback::Create(this, &ISocialInterface::SetMyPicture).Get());
}

// The facade.

class Social::State : public ostrac::Object
{
public:
    // There is one slot per list: a request made before the previous answer arrives replaces the
    // waiting callback.
    Ref<SocialCallback> topFriendCallback;
    Ref<SocialCallback> topWorldCallback;
    Ref<CloudRequestCallback> sendGiftCallback;
    SocialNetwork _currentSocialNetwork = SocialNetwork::Facebook;
    // Empty until SetupSocialNetwork finds the service object; being empty is what triggers the
    // setup.
    std::map<SocialNetwork, Ref<ISocialInterface>> networkControllerDic;
    int32_t _score = 0;
    Ref<ostrac::List<UserInfo*>> _topFriends = ostrac::List<UserInfo*>::Create();
    Ref<ostrac::List<UserInfo*>> _topWorlds = ostrac::List<UserInfo*>::Create();
    Ref<ostrac::List<RequestInfo*>> _gifts = ostrac::List<RequestInfo*>::Create();
};

Ref<ostrac::Object> Social::s_State;

// The cast holds because only a State is ever stored in s_State. After ResetForTests the next call
// makes a fresh one.
Social::State& Social::Held()
{
    if (!s_State)
        s_State = ostrac::New<State>();
    return *static_cast<State*>(s_State.Get());
}

// Returns null when the service object does not exist, so callers must check the result. The
// dictionary then stays empty, and each later call tries the setup again.
Ref<ISocialInterface> Social::CurrentNetworkController()
{
    if (Held().networkControllerDic.empty())
        SetupSocialNetwork();
    State& state = Held();
    auto found = state.networkControllerDic.find(state._currentSocialNetwork);
    return found != state.networkControllerDic.end() ? found->second : nullptr;
}

// The first successful call adds both controllers; later calls keep them and only log out. That
// Logout comes back into CurrentNetworkController, which does not start another setup because the
// dictionary is already filled.
void Social::SetupSocialNetwork()
{
    if (!Held().networkControllerDic.empty())
    {
        Logout();
        return;
    }
    Ref<MoxelEngine::GameObject> services = ServiceObject();
    if (!services)
    {
        MoxelEngine::Debug::LogError(
            String::Create("The social networks need the object \"TollfenObject\", which does not exist").Get());
        return;
    }
    SetController(SocialNetwork::Facebook, services->AddComponent<FacebookSocial>());
    SetController(SocialNetwork::Private, ServiceObject()->AddComponent<PrivateSocial>());
}

void Social::SelectNetwork(SocialNetwork network)
{
    // Choosing the network already in use returns here, so it does not end the player's login.
    if (network == Held()._currentSocialNetwork)
        return;
    Held()._currentSocialNetwork = network;
    SetupSocialNetwork();
}

SocialNetwork Social::Network() { return Held()._currentSocialNetwork; }
int32_t Social::Score() { return Held()._score; }
Ref<ostrac::List<UserInfo*>> Social::TopFriends() { return Held()._topFriends; }
Ref<ostrac::List<UserInfo*>> Social::TopWorlds() { return Held()._topWorlds; }
Ref<ostrac::List<RequestInfo*>> Social::Gifts() { return Held()._gifts; }

bool Social::IsInit()
{
    Ref<ISocialInterface> controller = CurrentNetworkController();
    return controller && controller->IsInit();
}

void Social::SetIsInit(bool value)
{
    if (Ref<ISocialInterface> controller = CurrentNetworkController())
        controller->SetIsInit(value);
}

bool Social::IsLoggedIn()
{
    Ref<ISocialInterface> controller = CurrentNetworkController();
    return controller && controller->IsLoggedIn();
}

// Without a controller the text is empty rather than null, as it is for the names and the email.
Ref<String> Social::UserID()
{
    Ref<ISocialInterface> controller = CurrentNetworkController();
    return controller ? controller->UserId() : Empty();
}

Ref<String> Social::FirstName()
{
    Ref<ISocialInterface> controller = CurrentNetworkController();
    return controller ? controller->FirstName() : Empty();
}

Ref<String> Social::LastName()
{
    Ref<ISocialInterface> controller = CurrentNetworkController();
    return controller ? controller->LastName() : Empty();
}

Ref<String> Social::Email()
{
    Ref<ISocialInterface> controller = CurrentNetworkController();
    return controller ? controller->Email() : Empty();
}

Ref<MoxelEngine::Texture> Social::Picture()
{
    Ref<ISocialInterface> controller = CurrentNetworkController();
    return controller ? controller->Picture() : nullptr;
}

// Without a controller the caller gets a new empty list, not a shared one, and can iterate it
// without a null check.
Ref<ostrac::List<UserInfo*>> Social::FriendList()
{
    Ref<ISocialInterface> controller = CurrentNetworkController();
    return controller ? controller->FriendList() : ostrac::List<UserInfo*>::Create();
}

bool Social::isLoading()
{
    Ref<ISocialInterface> controller = CurrentNetworkController();
    return controller && controller->IsLoading();
}

void Social::Init()
{
    if (Ref<ISocialInterface> controller = CurrentNetworkController())
        controller->Init();
}

// Without a controller nothing happens and the callback is not called; the same holds for the
// forwarding calls below, down to LoadProfilePicture.
void Social::Login(SocialSuccessCallback* callback)
{
    if (Ref<ISocialInterface> controller = CurrentNetworkController())
        controller->Login(callback);
}

void Social::LoginWithCompleteData(int32_t limitTopWorld, int32_t limitTopFriend, SocialSuccessCallback* callback)
{
    if (Ref<ISocialInterface> controller = CurrentNetworkController())
        controller->LoginWithCompleteData(limitTopWorld, limitTopFriend, callback);
}

void Social::Invite(SocialSuccessCallback* callback)
{
    if (Ref<ISocialInterface> controller = CurrentNetworkController())
        controller->Invite(callback);
}

void Social::PostRecommend(SocialSuccessCallback* callback)
{
    if (Ref<ISocialInterface> controller = CurrentNetworkController())
        controller->PostRecommend(callback);
}

void Social::PostAchivement(const Ref<String>& id, SocialSuccessCallback* callback)
{
    if (Ref<ISocialInterface> controller = CurrentNetworkController())
        controller->PostAchivement(id, callback);
}

void Social::PostScore(int32_t score, SocialSuccessCallback* callback)
{
    if (Ref<ISocialInterface> controller = CurrentNetworkController())
        controller->PostScore(score, callback);
}

void Social::LoadProfilePicture(const Ref<String>& userId, SocialPictureCallback* callback)
{
    if (Ref<ISocialInterface> controller = CurrentNetworkController())
        controller->LoadProfilePicture(userId, callback);
}

// IsLoggedIn is false without a controller, which is why the second lookup has no null check of
// its own.
void Social::Logout()
{
    if (IsLoggedIn())
        CurrentNetworkController()->LogOut();
}

void Social::SubmitUser()
{
    Cloud::SubmitUser(UserID(), Network(), FirstName(), LastName(), Empty(), Email(), Empty(), 0, Empty());
}

// The score is kept before it is sent, so Score() returns it whatever becomes of the request.
void Social::SubmitScore(int32_t score)
{
    Held()._score = score;
    Cloud::SubmitScore(UserID(), Network(), FirstName(), LastName(), score);
}

void Social::GetGift(SocialCallback* callback) { Cloud::GetGift(Held()._gifts, callback); }

void Social::SendGift(const Ref<String>& receiverId, const Ref<String>& payload, CloudRequestCallback* callback)
{
    Held().sendGiftCallback = callback;
    Cloud::SendGift(receiverId, Network(), payload, callback);
}

void Social::AcceptGift(const Ref<String>& requestId, SocialSuccessCallback* callback)
{
    Cloud::AcceptGift(requestId, callback);
}

void Social::IgnoreGift(const Ref<String>& requestId, SocialSuccessCallback* callback)
{
    Cloud::IgnoreGift(requestId, callback);
}

void Social::GetTopWorld(int32_t limit, SocialCallback* callback)
{
    Held().topWorldCallback = callback;
    Cloud::GetTopWorld(Network(), limit, CloudDataCallback::Create(&Social::TopWorldHandler).Get());
}

void Social::GetTopFriend(int32_t limit, SocialCallback* callback)
{
    Held().topFriendCallback = callback;
    Cloud::GetTopFriends(Network(), limit, CloudDataCallback::Create(&Social::TopFriendHandler).Get());
}

// Stores the list before calling the callback, so the callback can read it through TopWorlds().
// Two limits of zero or more mark a login with complete data: with 10 for worlds and 5 for
// friends, this answer goes on to request 5 friends. If either limit is negative, the chain stops
// here.
void Social::TopWorldHandler(ostrac::List<UserInfo*>* list)
{
    State& state = Held();
    state._topWorlds = list;
    // The local reference keeps the callback alive while it runs. Held() is called again
    // afterwards because the callback may have reset the state, leaving the earlier reference
    // invalid.
    if (Ref<SocialCallback> callback = state.topWorldCallback)
    {
        callback->Invoke();
        Held().topWorldCallback = nullptr;
    }
    Ref<ISocialInterface> controller = CurrentNetworkController();
    if (!controller || controller->LimitTopWorld() < 0 || controller->LimitTopFriend() < 0)
        return;
    GetTopFriend(controller->LimitTopFriend(), nullptr);
}

// Works like TopWorldHandler but is the last link of the chain: a friend list that arrives while
// both limits are zero or more completes the login and reports true to its callback.
void Social::TopFriendHandler(ostrac::List<UserInfo*>* list)
{
    State& state = Held();
    state._topFriends = list;
    if (Ref<SocialCallback> callback = state.topFriendCallback)
    {
        callback->Invoke();
        Held().topFriendCallback = nullptr;
    }
    Ref<ISocialInterface> controller = CurrentNetworkController();
    if (!controller || controller->LimitTopWorld() < 0 || controller->LimitTopFriend() < 0)
        return;
    // The chain of a login with complete data ends here: the login is over.
    controller->isLoading = false;
    if (Ref<SocialSuccessCallback> callback = controller->LoginCallback())
        callback->Invoke(true);
    controller->SetLoginCallback(nullptr);
    // With both limits back at -1, later leaderboard answers count as plain requests and do not
    // report a login again.
    controller->SetLimitTopWorld(-1);
    controller->SetLimitTopFriend(-1);
}

void Social::SetController(SocialNetwork network, const Ref<ISocialInterface>& controller)
{
    Held().networkControllerDic[network] = controller;
}

void Social::ResetForTests() { s_State = nullptr; }
}  // namespace Tollfen

TOLLFEN_CLASS(Tollfen::ISocialInterface, MoxelEngine::MonoBehaviour)
{
    OSTRAC_FIELDS(isLoading, isInit, userId, isLoggedIn, firstName, lastName, email, picture, loginCallback, friendList,
                  limitTopFriend, limitTopWorld);
}
TOLLFEN_CLASS(Tollfen::Social, ostrac::Object) { OSTRAC_STATIC_FIELD(s_State).Private(); }
TOLLFEN_CLASS(Tollfen::Social::State, ostrac::Object, "Social/State") {}
// This delegate class and the three after it list no fields of their own and take their
// description from DelegateBase.
TOLLFEN_CLASS(Tollfen::SocialCallback, ostrac::MulticastDelegate)
{
    MoxelEngine::Events::DelegateBase::DescribeFields(klass);
}
TOLLFEN_CLASS(Tollfen::SocialSuccessCallback, ostrac::MulticastDelegate)
{
    MoxelEngine::Events::DelegateBase::DescribeFields(klass);
}
TOLLFEN_CLASS(Tollfen::SocialDataCallback, ostrac::MulticastDelegate)
{
    MoxelEngine::Events::DelegateBase::DescribeFields(klass);
}
TOLLFEN_CLASS(Tollfen::SocialPictureCallback, ostrac::MulticastDelegate)
{
    MoxelEngine::Events::DelegateBase::DescribeFields(klass);
}
