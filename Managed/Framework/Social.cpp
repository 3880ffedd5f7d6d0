#include "Managed/Framework/Social.h"

#include <map>

#include "Managed/Framework/Cloud.h"
#include "Managed/Framework/FrameworkAssembly.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"

namespace Tollfen
{
ostrac::Ref<ostrac::String> NetworkName(SocialNetwork network)
{
    return ostrac::String::Create(network == SocialNetwork::Private ? "Private" : "Facebook");
}

class Social::State : public ostrac::Object
{
public:
    SocialNetwork currentSocialNetwork = SocialNetwork::Facebook;
    std::map<SocialNetwork, ostrac::Ref<ISocialInterface>> networkControllerDic;
    ostrac::Ref<ostrac::List<RequestInfo*>> gifts = ostrac::List<RequestInfo*>::Create();
};

ostrac::Ref<ostrac::Object> Social::s_State;

Social::State& Social::Held()
{
    if (!s_State)
        s_State = ostrac::New<State>();
    return *static_cast<State*>(s_State.Get());
}

SocialNetwork Social::Network() { return Held().currentSocialNetwork; }
void Social::SetNetwork(SocialNetwork network) { Held().currentSocialNetwork = network; }

void Social::SetController(SocialNetwork network, const ostrac::Ref<ISocialInterface>& controller)
{
    Held().networkControllerDic[network] = controller;
}

ostrac::Ref<ISocialInterface> Social::Controller()
{
    State& state = Held();
    auto found = state.networkControllerDic.find(state.currentSocialNetwork);
    return found != state.networkControllerDic.end() ? found->second : nullptr;
}

bool Social::IsLoggedIn()
{
    ostrac::Ref<ISocialInterface> controller = Controller();
    return controller && controller->IsLoggedIn();
}

ostrac::Ref<ostrac::String> Social::UserID()
{
    ostrac::Ref<ISocialInterface> controller = Controller();
    return controller ? controller->UserId() : ostrac::String::Create("");
}

ostrac::Ref<ostrac::String> Social::FirstName()
{
    ostrac::Ref<ISocialInterface> controller = Controller();
    return controller ? controller->firstName : ostrac::String::Create("");
}

ostrac::Ref<ostrac::String> Social::LastName()
{
    ostrac::Ref<ISocialInterface> controller = Controller();
    return controller ? controller->lastName : ostrac::String::Create("");
}

ostrac::Ref<ostrac::List<UserInfo*>> Social::FriendList()
{
    ostrac::Ref<ISocialInterface> controller = Controller();
    return controller ? controller->friendList : ostrac::List<UserInfo*>::Create();
}

ostrac::Ref<ostrac::List<RequestInfo*>> Social::Gifts() { return Held().gifts; }

void Social::LoadProfilePicture(const ostrac::Ref<ostrac::String>& userId, SocialPictureCallback* callback)
{
    if (ostrac::Ref<ISocialInterface> controller = Controller())
        controller->LoadProfilePicture(userId, callback);
}

void Social::ResetForTests() { s_State = nullptr; }
}  // namespace Tollfen

TOLLFEN_CLASS(Tollfen::ISocialInterface, MoxelEngine::MonoBehaviour, "ISocialInterface")
{
    OSTRAC_FIELD(isLoading);
    OSTRAC_FIELD(isInit);
    OSTRAC_FIELD(userId);
    OSTRAC_FIELD(isLoggedIn);
    OSTRAC_FIELD(firstName);
    OSTRAC_FIELD(lastName);
    OSTRAC_FIELD(email);
    OSTRAC_FIELD(picture);
    OSTRAC_FIELD(loginCallback);
    OSTRAC_FIELD(friendList);
    OSTRAC_FIELD(limitTopFriend);
    OSTRAC_FIELD(limitTopWorld);
}
TOLLFEN_CLASS(Tollfen::Social, ostrac::Object, "Social") { OSTRAC_STATIC_FIELD(s_State).Private(); }
TOLLFEN_CLASS(Tollfen::Social::State, ostrac::Object, "Social/State") {}
TOLLFEN_CLASS(Tollfen::SocialCallback, ostrac::MulticastDelegate, "SocialCallback")
{
    MoxelEngine::Events::DelegateBase::DescribeFields(klass);
}
TOLLFEN_CLASS(Tollfen::SocialSuccessCallback, ostrac::MulticastDelegate, "SocialSuccessCallback")
{
    MoxelEngine::Events::DelegateBase::DescribeFields(klass);
}
TOLLFEN_CLASS(Tollfen::SocialPictureCallback, ostrac::MulticastDelegate, "SocialPictureCallback")
{
    MoxelEngine::Events::DelegateBase::DescribeFields(klass);
}
