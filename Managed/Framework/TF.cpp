/*
 * Brings the framework up in a fixed order: service object, social, local stores, backend client,
 * then the ad and push facades, and last the common root. The local stores have to be loaded
 * before the backend client starts, because its keys come from the CloudConfig record they hold.
 * Objects and components are looked up before they are made, which makes it possible to run the
 * whole sequence again after an error.
 */
#include "Managed/Framework/TF.h"

#include "Managed/Engine/GameObject.h"
#include "Managed/Engine/Transform.h"
#include "Managed/Framework/ConfigRecords.h"
#include "Managed/Framework/FrameworkAssembly.h"
#include "Managed/Framework/Local.h"
#include "Managed/Framework/ServiceComponents.h"
#include "Managed/Framework/ServiceFacades.h"
#include "Managed/Framework/Social.h"
#include "Managed/Framework/SocialSetting.h"
#include "Managed/Parse/ParseClient.h"
#include "Platform/ScriptRuntime/Exception.h"

namespace Tollfen
{
namespace
{
using MoxelEngine::GameObject;

constexpr char kParseObjectName[] = "ParseObject";
constexpr char kChartboostObjectName[] = "Chartboost";
constexpr char kAdColonyObjectName[] = "AdColony";
constexpr char kRootName[] = "Tollfen";

// A retried start finds what an earlier one made, so no second copy exists.
ostrac::Ref<GameObject> FoundOrMade(const char* name)
{
    ostrac::Ref<ostrac::String> text = ostrac::String::Create(name);
    ostrac::Ref<GameObject> found = GameObject::Find(text);
    return found ? found : GameObject::Create(text);
}

// Does for components what FoundOrMade does for objects; an existing component is returned as it
// stands.
template <class T> ostrac::Ref<T> FoundOrAdded(const ostrac::Ref<GameObject>& object)
{
    ostrac::Ref<T> found = object->GetComponent<T>();
    return found ? found : object->AddComponent<T>();
}
}  // namespace

bool TF::isInit = false;

void TF::Init()
{
    if (isInit)
        return;
    ostrac::Ref<GameObject> services = FoundOrMade(kServiceObjectName);
    // With social networking switched off only this step is skipped; the rest of the start does
    // not depend on it.
    if (SocialSetting::IsUseSocial())
        Social::Init();
    Local::Init();

    ostrac::Ref<GameObject> parseObject = FoundOrMade(kParseObjectName);
    ostrac::Ref<Parse::ParseInitializeBehaviour> initializer =
        FoundOrAdded<Parse::ParseInitializeBehaviour>(parseObject);
    // A null record stops the start here, before its keys are read for the component and the
    // client.
    ostrac::Ref<CloudConfig> cloud = ostrac::CastTo<CloudConfig>(Local::GetConfig(ostrac::ClassOf<CloudConfig>()));
    if (!cloud)
        ostrac::Raise<ostrac::InvalidOperationException>("The configuration store holds no CloudConfig record");
    // The component and the client must get the same two keys, so a change to one pair belongs in
    // the other too.
    initializer->applicationID = cloud->ApplicationID;
    initializer->dotnetKey = cloud->DotNetKey;
    Parse::ParseClient::Initialize(cloud->ApplicationID, cloud->DotNetKey);
    Parse::ParseAnalytics::TrackAppOpenedAsync();

    FoundOrAdded<ParseCloud>(services);
    ostrac::Ref<GameObject> chartboost = FoundOrMade(kChartboostObjectName);
    FoundOrAdded<ChartboostSDK::Chartboost>(chartboost);
    ostrac::Ref<GameObject> adColony = FoundOrMade(kAdColonyObjectName);
    FoundOrAdded<AdColony>(adColony);
    Ad::Init();
    Push::Init();

    ostrac::Ref<GameObject> root = FoundOrMade(kRootName);
    MoxelEngine::Object::DontDestroyOnLoad(root);
    // Only the root is marked to outlive scene loads. A new service object has to be added to this
    // list to be kept along with it.
    for (const ostrac::Ref<GameObject>& child : {services, parseObject, chartboost, adColony})
        child->transform()->set_parent(root->transform().Get());
    // Has to stay the last statement: set earlier, a step that raises would leave a half-made
    // start which later calls skip.
    isInit = true;
}
}  // namespace Tollfen

TOLLFEN_CLASS(Tollfen::TF, MoxelEngine::ScriptableObject) {}
