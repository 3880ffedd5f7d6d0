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
    m_Loaded = fixture != nullptr && fixture->admobInterstitial;
}

void InterstitialAd::Show()
{
    AdNetworkFixture::Record("AdMob.Show " + Utf8(adUnitId.Get()));
    if (!m_Loaded)
        return;
    m_Loaded = false;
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

AD_NETWORKS_CLASS(GoogleMobileAds::AdRequest, ostrac::Object, "GoogleMobileAds.Api", "AdRequest") {}
AD_NETWORKS_CLASS(GoogleMobileAds::InterstitialAd, ostrac::Object, "GoogleMobileAds.Api", "InterstitialAd")
{
    OSTRAC_FIELD(adUnitId);
    OSTRAC_FIELD(AdClosed);
}
AD_NETWORKS_CLASS(GoogleMobileAds::AdEventHandler, ostrac::MulticastDelegate, "GoogleMobileAds.Api", "AdEventHandler")
{
    MoxelEngine::Events::DelegateBase::DescribeFields(klass);
}
