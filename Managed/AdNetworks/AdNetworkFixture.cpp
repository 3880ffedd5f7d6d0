/*
 * Keeps the fixture the ad SDKs answer from and the queue of their pending events in one lazily
 * created state object. Later adds an action and posts a plugin message to the pump, whose
 * DeliverDue runs the whole queue in order. Recording needs a fixture, but queueing does not.
 */
#include "Managed/AdNetworks/AdNetworkFixture.h"

#include <utility>

#include "Managed/AdNetworks/AdNetworksAssembly.h"
#include "Managed/Engine/PluginMessageReceiver.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"

namespace AdNetworks
{
// Fixture and queue share one object, so dropping the single static reference discards both.
class AdNetworkFixtureState : public ostrac::Object
{
public:
    ostrac::Ref<AdNetworkFixture> fixture;
    std::vector<std::function<void()>> queued;
};

ostrac::Ref<ostrac::Object> AdNetworkFixture::s_Held;

namespace
{
AdNetworkFixtureState& Held(ostrac::Ref<ostrac::Object>& held)
{
    // Even a plain query through Current creates the state, so callers get a valid reference after
    // a reset too.
    if (!held)
        held = ostrac::New<AdNetworkFixtureState>();
    return *static_cast<AdNetworkFixtureState*>(held.Get());
}
}  // namespace

void AdNetworkFixture::Set(const ostrac::Ref<AdNetworkFixture>& fixture) { Held(s_Held).fixture = fixture; }
AdNetworkFixture* AdNetworkFixture::Current() { return Held(s_Held).fixture.Get(); }

void AdNetworkFixture::Record(const std::string& call)
{
    if (AdNetworkFixture* fixture = Current())
        fixture->calls.push_back(call);
}

void AdNetworkFixture::Later(std::function<void()> action)
{
    // The receiver is ensured on every call, before a message can be addressed to it.
    MoxelEngine::EnsurePluginMessageReceiver<AdNetworkPump>(AdNetworkPump::kGameObjectName);
    std::vector<std::function<void()>>& queued = Held(s_Held).queued;
    // One message delivers everything queued before it arrives.
    if (queued.empty())
        MoxelEngine::QueuePluginMessage(AdNetworkPump::kGameObjectName, AdNetworkPump::kDeliverMethod,
                                        ostrac::String::Create(""));
    queued.push_back(std::move(action));
}

void AdNetworkFixture::DeliverDue()
{
    // What the actions queue runs on the next frame.
    std::vector<std::function<void()>> due = std::move(Held(s_Held).queued);
    // A moved-from vector has no guaranteed content, and Later posts a message only when the queue
    // is empty. Clearing it before the actions run lets an action that calls Later post a new
    // message.
    Held(s_Held).queued.clear();
    for (const std::function<void()>& action : due)
        action();
}

void AdNetworkFixture::ResetForTests() { s_Held = nullptr; }

void AdNetworkPump::DeliverDue(ostrac::String*) { AdNetworkFixture::DeliverDue(); }
}  // namespace AdNetworks

AD_NETWORKS_CLASS(AdNetworks::AdNetworkFixture, ostrac::Object) { OSTRAC_STATIC_FIELD(s_Held).Private(); }
AD_NETWORKS_CLASS(AdNetworks::AdNetworkFixtureState, ostrac::Object, "AdNetworkFixture/State") {}
AD_NETWORKS_CLASS(AdNetworks::AdNetworkPump, MoxelEngine::MonoBehaviour) { OSTRAC_METHOD(DeliverDue); }
