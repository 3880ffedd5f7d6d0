/*
 * Answers AdColony calls from the current fixture. Configure and show requests are recorded as
 * text, while an availability query reads the fixture's flag without leaving a record. A show that
 * finds a video uses it up and queues the finished event through the fixture, so the handler runs
 * after ShowVideoAd has returned.
 */
#include "Managed/AdNetworks/AdColony.h"

#include <string>

#include "Managed/AdNetworks/AdNetworkFixture.h"
#include "Managed/AdNetworks/AdNetworksAssembly.h"

namespace
{
using AdNetworks::AdNetworkFixture;

}  // namespace

ostrac::Ref<AdColonyVideoFinished> AdColony::OnVideoFinished;

void AdColony::Configure(const ostrac::Ref<ostrac::String>& version, const ostrac::Ref<ostrac::String>& appId,
                         const ostrac::Array<ostrac::Ref<ostrac::String>>& zoneIds)
{
    std::string call = "AdColony.Configure " + Utf8(version.Get()) + " " + Utf8(appId.Get());
    // A null zone array adds nothing; zones "a" and "b" append " a b" to the recorded call.
    for (int32_t i = 0; zoneIds && i < zoneIds.Length(); ++i)
        call += " " + Utf8(zoneIds[i].Get());
    AdNetworkFixture::Record(call);
}

bool AdColony::IsVideoAvailable(const ostrac::Ref<ostrac::String>&)
{
    const AdNetworkFixture* fixture = AdNetworkFixture::Current();
    return fixture != nullptr && fixture->adColonyVideo;
}

void AdColony::ShowVideoAd(const ostrac::Ref<ostrac::String>& zoneId)
{
    AdNetworkFixture::Record("AdColony.ShowVideoAd " + Utf8(zoneId.Get()));
    AdNetworkFixture* fixture = AdNetworkFixture::Current();
    if (fixture == nullptr || !fixture->adColonyVideo)
        return;
    // One flag is one video: a second show is recorded but raises nothing until the flag is set
    // again.
    fixture->adColonyVideo = false;
    const bool shown = fixture->adColonyShown;
    // Handler and result are captured now, so later changes to the event or the fixture do not
    // alter this show's outcome.
    ostrac::Ref<AdColonyVideoFinished> finished = OnVideoFinished;
    if (finished)
        AdNetworkFixture::Later([finished, shown] { finished->Invoke(shown); });
}

OSTRAC_CLASS_IN(::AdNetworks::kAdColonyScope, AdColony, MoxelEngine::MonoBehaviour)
{
    OSTRAC_STATIC_FIELD(OnVideoFinished).Private();
}
OSTRAC_CLASS_IN(::AdNetworks::kAdColonyScope, AdColonyVideoFinished, ostrac::MulticastDelegate)
{
    MoxelEngine::Events::DelegateBase::DescribeFields(klass);
}
