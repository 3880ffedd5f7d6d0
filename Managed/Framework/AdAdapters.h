// The ad mediation's four adapters, one per network, each taking its ids
// and its priority from the iOS section of the ad record.
#pragma once

#include "Managed/AdNetworks/AdMob.h"
#include "Managed/Framework/Ad.h"
#include "Managed/Framework/ConfigRecords.h"

namespace Tollfen
{
// Google AdMob interstitials: one interstitial used once, another made and
// loaded when it closes.
class AdMobAd : public IAdInterface
{
public:
    ostrac::Ref<GoogleMobileAds::InterstitialAd> interstitial;
    ostrac::Ref<ostrac::String> adUnitId;
    ostrac::Ref<AdConfig> config;

    void Init() override;
    void Cache() override;
    void Show(Format format) override;
    bool Ready(Format format) override;
    int32_t Priority() override;
    void HandleInterstitialClosed();
};

// Chartboost interstitials and rewarded videos at the location "Default".
class ChartboostAd : public IAdInterface
{
public:
    bool videoCompleted = false;
    ostrac::Ref<AdConfig> config;

    void Init() override;
    void Cache() override;
    void Show(Format format) override;
    bool Ready(Format format) override;
    int32_t Priority() override;

    void OnInterstitialCached(ostrac::String* location);
    void OnRewardedVideoCached(ostrac::String* location);
    void OnInterstitialFailed(ostrac::String* location, ostrac::String* error);
    void OnRewardedVideoFailed(ostrac::String* location, ostrac::String* error);
    void OnInterstitialDisplayed(ostrac::String* location);
    void OnInterstitialDismissed(ostrac::String* location);
    void OnRewardedVideoCompleted(ostrac::String* location, int32_t reward);
    void OnRewardedVideoClosed(ostrac::String* location);
};

// The engine maker's video ads, in the zone "rewardedVideoZone".
class MoxelAd : public IAdInterface
{
public:
    static constexpr char kZone[] = "rewardedVideoZone";

    ostrac::Ref<AdConfig> config;

    void Init() override;
    void Show(Format format) override;
    bool Ready(Format format) override;
    int32_t Priority() override;
    void HandleShowResult(int32_t result);
};

// AdColony videos in the zone of the record.
class AdColonyAd : public IAdInterface
{
public:
    ostrac::Ref<AdConfig> config;

    void Init() override;
    void Show(Format format) override;
    bool Ready(Format format) override;
    int32_t Priority() override;
    void OnVideoFinished(bool adShown);
};
}  // namespace Tollfen
