// Google AdMob's SDK as the ad mediation calls it: one interstitial per ad
// unit id, loaded with a request, shown once, with a closed event.
#pragma once

#include "Managed/Engine/Events/MoxelAction.h"
#include "Platform/ScriptRuntime/String.h"

namespace GoogleMobileAds
{
class AdRequest : public ostrac::Object
{
public:
    class Builder
    {
    public:
        ostrac::Ref<AdRequest> Build() const;
    };
};

class AdEventHandler : public MoxelEngine::Events::TypedDelegate<AdEventHandler>
{
};

class InterstitialAd : public ostrac::Object
{
public:
    static ostrac::Ref<InterstitialAd> Create(const ostrac::Ref<ostrac::String>& adUnitId);

    void LoadAd(AdRequest* request);
    bool IsLoaded() const { return m_Loaded; }
    // Raises AdClosed on a later frame.
    void Show();
    void AddAdClosed(AdEventHandler* handler);

    ostrac::Ref<ostrac::String> adUnitId;
    ostrac::Ref<AdEventHandler> AdClosed;

private:
    bool m_Loaded = false;
};
}  // namespace GoogleMobileAds
