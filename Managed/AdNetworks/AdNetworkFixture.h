// What the ad networks of this machine answer: which network holds an ad of
// which format, how a shown ad ends, and a record of every call the SDKs
// received. Events and results come on a later frame, through the plugin
// message queue to the pump's component on its own object. Without a
// fixture no network has an ad: nothing is shown and nothing leaves the
// machine.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Managed/Engine/MonoBehaviour.h"
#include "Platform/ScriptRuntime/RegistrationAccess.h"

namespace AdNetworks
{
class AdNetworkFixture : public ostrac::Object
{
public:
    bool admobInterstitial = false;
    bool chartboostInterstitial = false;
    bool chartboostVideo = false;
    bool moxelSupported = true;
    bool moxelVideo = false;
    bool adColonyVideo = false;

    // A Chartboost rewarded video raises its completed event before it closes.
    bool chartboostVideoCompleted = true;
    // The engine maker's result: 0 failed, 1 skipped, 2 finished.
    int moxelResult = 2;
    // Whether an AdColony video counts as shown.
    bool adColonyShown = true;
    // The address Chartboost's page of more applications opens; empty: it
    // has no such page.
    std::string chartboostMoreApps;

    // "<network>.<call> <argument>", in order.
    std::vector<std::string> calls;

    // The fixture the SDKs answer from; null: none.
    static void Set(const ostrac::Ref<AdNetworkFixture>& fixture);
    static AdNetworkFixture* Current();
    // Records the call when a fixture is set.
    static void Record(const std::string& call);
    // Runs the action on a later frame.
    static void Later(std::function<void()> action);
    static void DeliverDue();
    static void ResetForTests();

private:
    OSTRAC_REGISTRATION_ACCESS;

    static ostrac::Ref<ostrac::Object> s_Held;
};

// Receives the plugin message that delivers the networks' due events, on
// "AdNetworks".
class AdNetworkPump : public MoxelEngine::MonoBehaviour
{
public:
    static constexpr char kGameObjectName[] = "AdNetworks";
    static constexpr char kDeliverMethod[] = "DeliverDue";

    void DeliverDue(ostrac::String* message);
};
}  // namespace AdNetworks
