/*
 * Translates the common adapter calls into the four ad SDKs. Init reads the ad record and prepares
 * the SDK, Ready and Show pass requests on to it, and SDK callbacks come back as methods of the
 * adapter. The three video adapters turn their end-of-video callback into one call of
 * Ad::HandleVideoClosed, so subscribers see the same event whichever network played. Until Init
 * has stored the record, Priority answers 0, a value the walk in Ad, which starts at 1, does not
 * ask for.
 */
#include "Managed/Framework/AdAdapters.h"

#include <string>

#include "Managed/AdNetworks/AdColony.h"
#include "Managed/AdNetworks/Chartboost.h"
#include "Managed/AdNetworks/MoxelAds.h"
#include "Managed/Engine/Debug.h"
#include "Managed/Framework/FrameworkAssembly.h"
#include "Managed/Framework/FrameworkText.h"
#include "Managed/Framework/Local.h"
#include "Platform/ScriptRuntime/Cast.h"
#include "Platform/ScriptRuntime/ClassOf.h"
#include "Platform/ScriptRuntime/Exception.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"

namespace Tollfen
{
namespace
{
using ChartboostSDK::CBErrorHandler;
using ChartboostSDK::CBLocation;
using ChartboostSDK::CBLocationHandler;
using ChartboostSDK::CBRewardHandler;
using ChartboostSDK::Chartboost;
using MoxelEngine::Advertisements::Advertisement;
using ostrac::Ref;
using ostrac::String;

// The ad record of the configuration store; its absence stops the start.
Ref<AdConfig> AdRecord()
{
    Ref<AdConfig> config = ostrac::CastTo<AdConfig>(Local::GetConfig(ostrac::ClassOf<AdConfig>()));
    // Raising here ends the calling Init at its first step, before it subscribes to events or
    // starts an SDK.
    if (!config)
        ostrac::Raise<ostrac::InvalidOperationException>("The configuration store holds no AdConfig record");
    return config;
}

// Takes the event by reference and stores the combined delegate back into it, so handlers added
// earlier by others stay subscribed. The handler type is deduced from the event, which keeps the
// method's signature matched to it.
template <class Handler, class Adapter, class... Args>
void Subscribe(Ref<Handler>& event, Adapter* adapter, void (Adapter::*method)(Args...))
{
    event = Handler::Combine(event, Handler::Create(adapter, method));
}
}  // namespace

// AdMob.

void AdMobAd::Init()
{
    config = AdRecord();
    // Cache builds the interstitial from adUnitId, so the id has to be copied out of the record
    // before the call below.
    adUnitId = config->iOS->AdMob->AdUnit;
    Cache();
}

void AdMobAd::Cache()
{
    // Replaces the interstitial held so far. The close handler is attached before loading starts,
    // so that closing this ad leads back here for the next one.
    interstitial = GoogleMobileAds::InterstitialAd::Create(adUnitId);
    interstitial->AddAdClosed(GoogleMobileAds::AdEventHandler::Create(this, &AdMobAd::HandleInterstitialClosed).Get());
    interstitial->LoadAd(GoogleMobileAds::AdRequest::Builder().Build().Get());
}

bool AdMobAd::Ready(Format format)
{
    // The checks run from left to right: a video request is refused without touching the SDK, and
    // the null test covers the time before the first Cache.
    return format == Format::INTERSTITIAL && interstitial && interstitial->IsLoaded();
}

void AdMobAd::Show(Format format)
{
    if (Ready(format))
        interstitial->Show();
}

int32_t AdMobAd::Priority() { return config ? config->iOS->AdMob->priority : 0; }

void AdMobAd::HandleInterstitialClosed()
{
    Cache();
    Log("HandleInterstitialClosed event received");
}

// Chartboost.

void ChartboostAd::Init()
{
    config = AdRecord();
    // The handlers are in place before Cache below, so that the results of the first fetch already
    // reach them.
    Subscribe(Chartboost::didCacheInterstitial, this, &ChartboostAd::OnInterstitialCached);
    Subscribe(Chartboost::didCacheRewardedVideo, this, &ChartboostAd::OnRewardedVideoCached);
    Subscribe(Chartboost::didFailToLoadInterstitial, this, &ChartboostAd::OnInterstitialFailed);
    Subscribe(Chartboost::didFailToLoadRewardedVideo, this, &ChartboostAd::OnRewardedVideoFailed);
    Subscribe(Chartboost::didDisplayInterstitial, this, &ChartboostAd::OnInterstitialDisplayed);
    Subscribe(Chartboost::didDismissInterstitial, this, &ChartboostAd::OnInterstitialDismissed);
    Subscribe(Chartboost::didCompleteRewardedVideo, this, &ChartboostAd::OnRewardedVideoCompleted);
    Subscribe(Chartboost::didCloseRewardedVideo, this, &ChartboostAd::OnRewardedVideoClosed);
    Cache();
}

void ChartboostAd::Cache()
{
    Chartboost::cacheRewardedVideo(CBLocation::Default);
    Chartboost::cacheInterstitial(CBLocation::Default);
}

bool ChartboostAd::Ready(Format format)
{
    // Only VIDEO is tested; any other format value is treated as an interstitial, here and in
    // Show.
    return format == Format::VIDEO ? Chartboost::hasRewardedVideo(CBLocation::Default)
                                   : Chartboost::hasInterstitial(CBLocation::Default);
}

void ChartboostAd::Show(Format format)
{
    // Unlike the other three adapters, this one does not ask Ready first. A request made through
    // Ad::Show(format, network) goes straight to the SDK.
    if (format == Format::VIDEO)
        Chartboost::showRewardedVideo(CBLocation::Default);
    else
        Chartboost::showInterstitial(CBLocation::Default);
}

int32_t ChartboostAd::Priority() { return config ? config->iOS->Chartboost->priority : 0; }

void ChartboostAd::OnInterstitialCached(String* location) { Log("didCacheInterstitialEvent: " + Utf8(location)); }
void ChartboostAd::OnRewardedVideoCached(String* location) { Log("didCacheRewardedVideo: " + Utf8(location)); }

void ChartboostAd::OnInterstitialFailed(String* location, String* error)
{
    Log("didFailToLoadInterstitialEvent: " + Utf8(error) + " at location " + Utf8(location));
}

void ChartboostAd::OnRewardedVideoFailed(String* location, String* error)
{
    Log("didFailToLoadRewardedVideo: " + Utf8(error) + " at location " + Utf8(location));
}

void ChartboostAd::OnInterstitialDisplayed(String* location) { Log("didDisplayInterstitial: " + Utf8(location)); }
void ChartboostAd::OnInterstitialDismissed(String* location) { Log("didDismissInterstitial: " + Utf8(location)); }

void ChartboostAd::OnRewardedVideoCompleted(String* location, int32_t)
{
    // The SDK reports completion and closing as two events, and only closing is passed on. The
    // flag carries the outcome across: completed then closed reports true, closed without
    // completion reports false.
    videoCompleted = true;
    Log("didCompleteRewardedVideo: " + Utf8(location));
}

void ChartboostAd::OnRewardedVideoClosed(String* location)
{
    Ad::HandleVideoClosed(videoCompleted);
    // Cleared only after its value has been handed on, so that the next video starts as not
    // finished. Without this, a second video closed early would be reported as watched to its end.
    videoCompleted = false;
    Log("didCloseRewardedVideo: " + Utf8(location));
}

// The engine maker's ads.

void MoxelAd::Init()
{
    config = AdRecord();
    if (Advertisement::isSupported())
    {
        Advertisement::set_allowPrecache(true);
        Advertisement::Initialize(config->iOS->Moxel->AppId, false);
    }
    else
    {
        Log("Platform not supported");
    }
    // MoxelAd does not override Cache, so this runs the empty base version, as does the call it
    // gets when passed over. Loading is left to the SDK, which was allowed to precache above.
    Cache();
}

bool MoxelAd::Ready(Format format) { return format == Format::VIDEO && Advertisement::IsReady(kZone); }

void MoxelAd::Show(Format format)
{
    // Asked again here because Ad::Show(format, network) reaches this method without any check; an
    // INTERSTITIAL request ends here too.
    if (!Ready(format))
    {
        Log("Moxel Ads is not available");
        return;
    }
    Ref<MoxelEngine::Advertisements::ShowOptions> options = ostrac::New<MoxelEngine::Advertisements::ShowOptions>();
    options->pause = true;
    // The result arrives later through HandleShowResult, which is the only place where this
    // adapter reports a video as closed.
    options->resultCallback = MoxelEngine::Advertisements::ShowResultCallback::Create(this, &MoxelAd::HandleShowResult);
    Advertisement::Show(kZone, options.Get());
}

int32_t MoxelAd::Priority() { return config ? config->iOS->Moxel->priority : 0; }

void MoxelAd::HandleShowResult(int32_t result)
{
    // The callback delivers a plain number. Only the value of Finished counts as watched; any
    // other result is reported as false.
    Ad::HandleVideoClosed(result == static_cast<int32_t>(MoxelEngine::Advertisements::ShowResult::Finished));
}

// AdColony.

void AdColonyAd::Init()
{
    config = AdRecord();
    ostrac::Array<Ref<String>> zones = ostrac::Array<Ref<String>>::Create(1);
    // The one zone configured here is the same one Ready and Show ask for, both reading it from
    // the record.
    zones[0] = config->iOS->AdColony->ZoneId;
    ::AdColony::Configure(String::Create("1.0"), config->iOS->AdColony->AppId, zones);
    Subscribe(::AdColony::OnVideoFinished, this, &AdColonyAd::OnVideoFinished);
}

bool AdColonyAd::Ready(Format format)
{
    return format == Format::VIDEO && ::AdColony::IsVideoAvailable(config ? config->iOS->AdColony->ZoneId : nullptr);
}

void AdColonyAd::Show(Format format)
{
    if (!Ready(format))
    {
        Log("AdColony is not available");
        return;
    }
    ::AdColony::ShowVideoAd(config->iOS->AdColony->ZoneId);
}

int32_t AdColonyAd::Priority() { return config ? config->iOS->AdColony->priority : 0; }

// The flag from the network is passed on unchanged as the finished value that subscribers receive.
void AdColonyAd::OnVideoFinished(bool adShown) { Ad::HandleVideoClosed(adShown); }
}  // namespace Tollfen

TOLLFEN_CLASS(Tollfen::AdMobAd, Tollfen::IAdInterface) { OSTRAC_FIELDS(interstitial, adUnitId, config); }
TOLLFEN_CLASS(Tollfen::ChartboostAd, Tollfen::IAdInterface) { OSTRAC_FIELDS(videoCompleted, config); }
TOLLFEN_CLASS(Tollfen::MoxelAd, Tollfen::IAdInterface) { OSTRAC_FIELDS(config); }
TOLLFEN_CLASS(Tollfen::AdColonyAd, Tollfen::IAdInterface) { OSTRAC_FIELDS(config); }
