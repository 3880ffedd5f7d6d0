/*
 * Plays one interstitial's life against the current fixture: loading takes the fixture's answer
 * into the ad, showing spends it, and closing is reported through the fixture's queue. Load and
 * show calls are recorded whether or not they succeed.
 */
#include "Managed/AdNetworks/AdMob.h"

#include <string>

#include "Managed/AdNetworks/AdNetworkFixture.h"
#include "Managed/AdNetworks/AdNetworksAssembly.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"

namespace GoogleMobileAds
{
namespace
{
using AdNetworks::AdNetworkFixture;

}  // namespace

ostrac::Ref<AdRequest> AdRequest::Builder::Build() const { return ostrac::New<AdRequest>(); }

ostrac::Ref<InterstitialAd> InterstitialAd::Create(const ostrac::Ref<ostrac::String>& adUnitId)
{
    ostrac::Ref<InterstitialAd> ad = ostrac::New<InterstitialAd>();
    ad->adUnitId = adUnitId;
    return ad;
}

void InterstitialAd::LoadAd(AdRequest*)
{
    AdNetworkFixture::Record("AdMob.LoadAd " + Utf8(adUnitId.Get()));
    const AdNetworkFixture* fixture = AdNetworkFixture::Current();
    // The answer is fixed at load time; changing the fixture afterwards does not affect an ad
    // already loaded. Without a fixture a reload also clears an earlier success.
    m_Loaded = fixture != nullptr && fixture->admobInterstitial;
}

void InterstitialAd::Show()
{
    AdNetworkFixture::Record("AdMob.Show " + Utf8(adUnitId.Get()));
    if (!m_Loaded)
        return;
    // Each show needs its own LoadAd. The fixture's flag stays set, so loading again can succeed.
    m_Loaded = false;
    // The reference keeps the ad alive until delivery. AdClosed is read only then, so a handler
    // added after Show is still called.
    ostrac::Ref<InterstitialAd> self = this;
    AdNetworkFixture::Later([self] {
        if (self->AdClosed)
            self->AdClosed->Invoke();
    });
}

void InterstitialAd::AddAdClosed(AdEventHandler* handler)
{
    AdClosed = AdEventHandler::Combine(AdClosed, ostrac::Ref<AdEventHandler>(handler));
}
}  // namespace GoogleMobileAds

OSTRAC_CLASS_IN(::AdNetworks::kGoogleMobileAdsScope, GoogleMobileAds::AdRequest, ostrac::Object) {}
OSTRAC_CLASS_IN(::AdNetworks::kGoogleMobileAdsScope, GoogleMobileAds::InterstitialAd, ostrac::Object)
{
    OSTRAC_FIELDS(adUnitId, AdClosed);
}
OSTRAC_CLASS_IN(::AdNetworks::kGoogleMobileAdsScope, GoogleMobileAds::AdEventHandler, ostrac::MulticastDelegate)
{
    MoxelEngine::Events::DelegateBase::DescribeFields(klass);
}
