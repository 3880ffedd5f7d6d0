/*
 * Answers the mediation's ad calls from the current AdNetworkFixture, and passes a line of text to
 * its Record for the start, the pre-cache switch and each show. Readiness is the fixture's
 * moxelVideo flag, which a show uses up. The outcome reaches the options' callback through
 * AdNetworkFixture::Later, not inside Show.
 */
#include "Managed/AdNetworks/MoxelAds.h"

#include <string>

#include "Managed/AdNetworks/AdNetworkFixture.h"
#include "Managed/AdNetworks/AdNetworksAssembly.h"

namespace MoxelEngine::Advertisements
{
namespace
{
using AdNetworks::AdNetworkFixture;

}  // namespace

bool Advertisement::isSupported()
{
    const AdNetworkFixture* fixture = AdNetworkFixture::Current();
    // Without a fixture the service counts as supported, though IsReady then answers false.
    return fixture == nullptr || fixture->moxelSupported;
}

void Advertisement::set_allowPrecache(bool value)
{
    AdNetworkFixture::Record(std::string("MoxelAds.allowPrecache ") + (value ? "true" : "false"));
}

void Advertisement::Initialize(const ostrac::Ref<ostrac::String>& appId, bool testMode)
{
    AdNetworkFixture::Record("MoxelAds.Initialize " + Utf8(appId.Get()) + (testMode ? " test" : ""));
}

bool Advertisement::IsReady(const char*)
{
    const AdNetworkFixture* fixture = AdNetworkFixture::Current();
    return fixture != nullptr && fixture->moxelVideo;
}

void Advertisement::Show(const char* zone, ShowOptions* options)
{
    AdNetworkFixture::Record(std::string("MoxelAds.Show ") + zone +
                             (options != nullptr && options->pause ? " paused" : ""));
    AdNetworkFixture* fixture = AdNetworkFixture::Current();
    int32_t result = static_cast<int32_t>(ShowResult::Failed);
    if (fixture != nullptr && fixture->moxelVideo)
    {
        // One show uses up the video: with moxelResult 2 the first Show reports Finished, and the
        // next reports Failed (0) unless the flag is set again.
        fixture->moxelVideo = false;
        result = fixture->moxelResult;
    }
    // The lambda below captures its own reference, so the callback doesn't depend on the caller
    // keeping the options.
    ostrac::Ref<ShowResultCallback> callback = options != nullptr ? options->resultCallback : nullptr;
    if (callback)
        AdNetworkFixture::Later([callback, result] { callback->Invoke(result); });
}
}  // namespace MoxelEngine::Advertisements

OSTRAC_CLASS_IN(::AdNetworks::kAdvertisementsScope, MoxelEngine::Advertisements::ShowOptions, ostrac::Object)
{
    OSTRAC_FIELDS(pause, resultCallback);
}
OSTRAC_CLASS_IN(::AdNetworks::kAdvertisementsScope, MoxelEngine::Advertisements::ShowResultCallback,
                ostrac::MulticastDelegate)
{
    MoxelEngine::Events::DelegateBase::DescribeFields(klass);
}
