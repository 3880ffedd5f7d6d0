// Chartboost's SDK as the ad mediation calls it: cache, has and show for
// interstitials and rewarded videos at a location, and its eight events.
// Its component lives on the object "Chartboost".
#pragma once

#include "Managed/Engine/Events/MoxelAction.h"
#include "Managed/Engine/MonoBehaviour.h"
#include "Platform/ScriptRuntime/RegistrationAccess.h"
#include "Platform/ScriptRuntime/String.h"

namespace ChartboostSDK
{
// A named place in the game where ads show; the mediation uses "Default".
struct CBLocation
{
    static constexpr char Default[] = "Default";
};

class CBLocationHandler : public MoxelEngine::Events::TypedDelegate<CBLocationHandler, ostrac::String*>
{
};
// Location and the error kind ("NoAdFound").
class CBErrorHandler : public MoxelEngine::Events::TypedDelegate<CBErrorHandler, ostrac::String*, ostrac::String*>
{
};
// Location and the reward.
class CBRewardHandler : public MoxelEngine::Events::TypedDelegate<CBRewardHandler, ostrac::String*, int32_t>
{
};

class Chartboost : public MoxelEngine::MonoBehaviour
{
public:
    static void cacheInterstitial(const char* location);
    static void cacheRewardedVideo(const char* location);
    static bool hasInterstitial(const char* location);
    static bool hasRewardedVideo(const char* location);
    // Shows whatever is there; an ad that is not there fails to load.
    static void showInterstitial(const char* location);
    static void showRewardedVideo(const char* location);
    // Opens the page of more applications the fixture names, through the
    // system's URL opener (which refuses what is no web or mail address);
    // without a page nothing is opened.
    static void showMoreApps(const char* location);

    static ostrac::Ref<CBLocationHandler> didCacheInterstitial;
    static ostrac::Ref<CBLocationHandler> didCacheRewardedVideo;
    static ostrac::Ref<CBErrorHandler> didFailToLoadInterstitial;
    static ostrac::Ref<CBErrorHandler> didFailToLoadRewardedVideo;
    static ostrac::Ref<CBLocationHandler> didDisplayInterstitial;
    static ostrac::Ref<CBLocationHandler> didDismissInterstitial;
    static ostrac::Ref<CBRewardHandler> didCompleteRewardedVideo;
    static ostrac::Ref<CBLocationHandler> didCloseRewardedVideo;

    // Drops the subscribers (tests).
    static void ResetForTests();

private:
    OSTRAC_REGISTRATION_ACCESS;
};
}  // namespace ChartboostSDK
