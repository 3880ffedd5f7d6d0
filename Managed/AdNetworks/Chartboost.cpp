/*
 * Simulates Chartboost's interstitials and rewarded videos, which share one set of helpers chosen
 * by a video flag. Caching reports whether the fixture holds an ad, showing spends it, and both
 * report through handlers queued on the fixture. The page of more applications is the exception:
 * it is opened at once, with no event. Without a fixture, calls raise no events.
 */
#include "Managed/AdNetworks/Chartboost.h"

#include <string>

#include "Managed/AdNetworks/AdNetworkFixture.h"
#include "Managed/AdNetworks/AdNetworksAssembly.h"
#include "Managed/Engine/Application.h"
#include "Managed/Engine/Debug.h"

namespace ChartboostSDK
{
namespace
{
using AdNetworks::AdNetworkFixture;
using ostrac::Ref;
using ostrac::String;

constexpr char kNoAdFound[] = "NoAdFound";

// Held as the fixture's flag for the format.
bool* Held(bool video)
{
    // Null means no fixture at all, which callers keep apart from a flag that is false: the first
    // stays silent, the second raises a failure event.
    AdNetworkFixture* fixture = AdNetworkFixture::Current();
    if (fixture == nullptr)
        return nullptr;
    // A pointer into the fixture rather than a copy, so the show methods can clear the flag
    // through it.
    return video ? &fixture->chartboostVideo : &fixture->chartboostInterstitial;
}

// The location becomes a std::string held by the action, so the caller's pointer need not outlive
// the call. The script string is created only at delivery.
void RaiseLater(const Ref<CBLocationHandler>& handler, const std::string& location)
{
    // The handler is tested and captured at the time of the call. With none set nothing is queued,
    // and one assigned before delivery misses this event.
    if (handler)
        AdNetworkFixture::Later([handler, location] { handler->Invoke(String::Create(location.c_str()).Get()); });
}

void RaiseLater(const Ref<CBErrorHandler>& handler, const std::string& location, const std::string& error)
{
    if (handler)
        AdNetworkFixture::Later([handler, location, error] {
            handler->Invoke(String::Create(location.c_str()).Get(), String::Create(error.c_str()).Get());
        });
}

// Location must not be null, since it is appended to a std::string.
void Cache(bool video, const char* location)
{
    AdNetworkFixture::Record(std::string(video ? "Chartboost.cacheRewardedVideo " : "Chartboost.cacheInterstitial ") +
                             location);
    const bool* held = Held(video);
    // A network this machine does not configure answers nothing.
    if (held == nullptr)
        return;
    // Caching only reads the flag. Repeated calls give the same answer until a show clears it.
    if (*held)
        RaiseLater(video ? Chartboost::didCacheRewardedVideo : Chartboost::didCacheInterstitial, location);
    else
        RaiseLater(video ? Chartboost::didFailToLoadRewardedVideo : Chartboost::didFailToLoadInterstitial, location,
                   kNoAdFound);
}
}  // namespace

Ref<CBLocationHandler> Chartboost::didCacheInterstitial;
Ref<CBLocationHandler> Chartboost::didCacheRewardedVideo;
Ref<CBErrorHandler> Chartboost::didFailToLoadInterstitial;
Ref<CBErrorHandler> Chartboost::didFailToLoadRewardedVideo;
Ref<CBLocationHandler> Chartboost::didDisplayInterstitial;
Ref<CBLocationHandler> Chartboost::didDismissInterstitial;
Ref<CBRewardHandler> Chartboost::didCompleteRewardedVideo;
Ref<CBLocationHandler> Chartboost::didCloseRewardedVideo;

void Chartboost::cacheInterstitial(const char* location) { Cache(false, location); }
void Chartboost::cacheRewardedVideo(const char* location) { Cache(true, location); }

// Location is ignored: the fixture holds one flag per format, so an interstitial is available at
// every location or at none. The query is not recorded.
bool Chartboost::hasInterstitial(const char*)
{
    const bool* held = Held(false);
    return held != nullptr && *held;
}

bool Chartboost::hasRewardedVideo(const char*)
{
    const bool* held = Held(true);
    return held != nullptr && *held;
}

void Chartboost::showInterstitial(const char* location)
{
    AdNetworkFixture::Record(std::string("Chartboost.showInterstitial ") + location);
    bool* held = Held(false);
    if (held == nullptr)
        return;
    if (!*held)
    {
        // Showing without an ad reports the same failed-to-load event and error text as caching
        // without one.
        RaiseLater(didFailToLoadInterstitial, location, kNoAdFound);
        return;
    }
    *held = false;
    // The queue keeps its order, so the display event reaches its handler before the dismiss
    // event.
    RaiseLater(didDisplayInterstitial, location);
    RaiseLater(didDismissInterstitial, location);
}

void Chartboost::showRewardedVideo(const char* location)
{
    AdNetworkFixture::Record(std::string("Chartboost.showRewardedVideo ") + location);
    bool* held = Held(true);
    if (held == nullptr)
        return;
    if (!*held)
    {
        RaiseLater(didFailToLoadRewardedVideo, location, kNoAdFound);
        return;
    }
    *held = false;
    // Current cannot be null here, because Held returned a pointer into the fixture. The completed
    // event is queued ahead of the close event below, and is left out when the fixture says the
    // video was not completed.
    if (AdNetworkFixture::Current()->chartboostVideoCompleted && didCompleteRewardedVideo)
    {
        Ref<CBRewardHandler> completed = didCompleteRewardedVideo;
        // Copied to a string because the action runs after the caller's pointer may be gone. The
        // reward passed with it is always 1.
        const std::string at = location;
        AdNetworkFixture::Later([completed, at] { completed->Invoke(String::Create(at.c_str()).Get(), 1); });
    }
    // Closing is reported whether or not the video was completed, so a handler cannot take it as a
    // sign of a reward.
    RaiseLater(didCloseRewardedVideo, location);
}

void Chartboost::showMoreApps(const char* location)
{
    AdNetworkFixture::Record(std::string("Chartboost.showMoreApps ") + location);
    const AdNetworkFixture* fixture = AdNetworkFixture::Current();
    // A missing fixture and an empty address are treated alike: the call is recorded if possible,
    // logged, and ends there.
    if (fixture == nullptr || fixture->chartboostMoreApps.empty())
    {
        MoxelEngine::Debug::Log("Chartboost: no page of more applications is configured; nothing is opened");
        return;
    }
    MoxelEngine::Application::OpenURL(String::Create(fixture->chartboostMoreApps.c_str()));
}

// Clears the handlers only. Events already queued hold their own references and still run unless
// the fixture's state is reset as well.
void Chartboost::ResetForTests()
{
    didCacheInterstitial = nullptr;
    didCacheRewardedVideo = nullptr;
    didFailToLoadInterstitial = nullptr;
    didFailToLoadRewardedVideo = nullptr;
    didDisplayInterstitial = nullptr;
    didDismissInterstitial = nullptr;
    didCompleteRewardedVideo = nullptr;
    didCloseRewardedVideo = nullptr;
}
}  // namespace ChartboostSDK

OSTRAC_CLASS_IN(::AdNetworks::kChartboostScope, ChartboostSDK::Chartboost, MoxelEngine::MonoBehaviour)
{
    // The same eight events that ResetForTests clears.
    OSTRAC_STATIC_FIELD(didCacheInterstitial).Private();
    OSTRAC_STATIC_FIELD(didCacheRewardedVideo).Private();
    OSTRAC_STATIC_FIELD(didFailToLoadInterstitial).Private();
    OSTRAC_STATIC_FIELD(didFailToLoadRewardedVideo).Private();
    OSTRAC_STATIC_FIELD(didDisplayInterstitial).Private();
    OSTRAC_STATIC_FIELD(didDismissInterstitial).Private();
    OSTRAC_STATIC_FIELD(didCompleteRewardedVideo).Private();
    OSTRAC_STATIC_FIELD(didCloseRewardedVideo).Private();
}
OSTRAC_CLASS_IN(::AdNetworks::kChartboostScope, ChartboostSDK::CBLocationHandler, ostrac::MulticastDelegate)
{
    MoxelEngine::Events::DelegateBase::DescribeFields(klass);
}
OSTRAC_CLASS_IN(::AdNetworks::kChartboostScope, ChartboostSDK::CBErrorHandler, ostrac::MulticastDelegate)
{
    MoxelEngine::Events::DelegateBase::DescribeFields(klass);
}
OSTRAC_CLASS_IN(::AdNetworks::kChartboostScope, ChartboostSDK::CBRewardHandler, ostrac::MulticastDelegate)
{
    MoxelEngine::Events::DelegateBase::DescribeFields(klass);
}
