// Ad mediation as the game uses it, over the ad networks' fixture: the
// priority walk with its fetch requests, the shows of each adapter, the end
// of a video reported through the facade's event, shows by network that
// bypass the walk, and priorities outside the range or given twice.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "BindingTestFixture.h"
#include "FrameworkStoreSupport.h"
#include "Managed/AdNetworks/AdColony.h"
#include "Managed/AdNetworks/AdNetworkFixture.h"
#include "Managed/AdNetworks/Chartboost.h"
#include "Managed/Engine/GameObject.h"
#include "Managed/Engine/PlayerPrefs.h"
#include "Managed/Framework/Ad.h"
#include "Managed/Framework/AdAdapters.h"
#include "Managed/Framework/ConfigRecords.h"
#include "Platform/Host/PluginMessageQueue.h"
#include "Runtime/Player/PluginMessageDelivery.h"
#include "Tests/Platform/Host/TemporaryPrefsStore.h"

namespace
{
using AdNetworks::AdNetworkFixture;
using ostrac::Ref;
using ostrac::String;
using Tollfen::Ad;
using Tollfen::Format;
using Tollfen::Network;

Ref<String> S(const char* text) { return String::Create(text); }

// The handler is a plain function, so what it receives is kept outside the test class. There is
// one entry per event: comparing with a one-element vector checks the flag and also that the event
// came exactly once.
std::vector<bool> g_Closed;
void OnVideoClosed(bool finished) { g_Closed.push_back(finished); }

struct Priorities
{
    // The initialisers are positional: Priorities{0, 5, 2, 2} puts AdMob at 0, Chartboost at 5,
    // and both MoxelAds and AdColony at 2.
    int32_t admob, chartboost, moxel, adColony;
};
// The lowest number is asked first, so here the walk goes AdMob, Chartboost, MoxelAds, AdColony.
constexpr Priorities kDefaultPriorities{1, 2, 3, 4};

// Tests set flags on the fixture to say which network has an ad, act through the Ad facade, and
// then read the fixture's calls for what the adapters asked of the SDKs. Most call Start first;
// flags that matter during the start are set before it.
class AdScriptTest : public BindingTest
{
protected:
    AdScriptTest()
    {
        g_Closed.clear();
        fixture = ostrac::New<AdNetworkFixture>();
        // Installed before any test body runs, because Ad::Init already makes SDK calls that have
        // to land in this fixture.
        AdNetworkFixture::Set(fixture);
    }
    ~AdScriptTest() override
    {
        // The pump is a scene object found by its name, and a test may end without one. It is
        // destroyed at once because no further frame runs here.
        if (Ref<MoxelEngine::GameObject> pump =
                MoxelEngine::GameObject::Find(S(AdNetworks::AdNetworkPump::kGameObjectName)))
            MoxelEngine::Object::DestroyImmediate(pump);
        Ad::ResetForTests();
        ChartboostSDK::Chartboost::ResetForTests();
        AdColony::ResetForTests();
        AdNetworkFixture::ResetForTests();
        Tollfen::Local::ResetForTests();
        // Some tests end right after a show with its events still queued; without this the next
        // test's first delivery would receive them.
        GetPluginMessageQueue().Clear();
    }

    // The ad record with these priorities, the stores loaded and the
    // facade started, with what the start asked of the SDKs forgotten.
    void Start(const Priorities& priorities)
    {
        // The order is fixed: records are written to the prefs, the stores are loaded from them,
        // and only then is the facade started, since Init fails without an ad record.
        Ref<Tollfen::AdConfig> config = ostrac::New<Tollfen::AdConfig>();
        config->iOS->AdMob->priority = priorities.admob;
        config->iOS->AdMob->AdUnit = S("unit-1");
        config->iOS->Chartboost->priority = priorities.chartboost;
        config->iOS->Moxel->priority = priorities.moxel;
        config->iOS->Moxel->AppId = S("game-1");
        config->iOS->AdColony->priority = priorities.adColony;
        config->iOS->AdColony->AppId = S("app-1");
        config->iOS->AdColony->ZoneId = S("zone-1");
        MoxelEngine::PlayerPrefs::SetString(S("AdConfig"), config->GetXML());
        // Only the ad record varies between tests; the other three are stored with their defaults.
        MoxelEngine::PlayerPrefs::SetString(S("CloudConfig"), ostrac::New<Tollfen::CloudConfig>()->GetXML());
        MoxelEngine::PlayerPrefs::SetString(S("PushConfig"), ostrac::New<Tollfen::PushConfig>()->GetXML());
        MoxelEngine::PlayerPrefs::SetString(S("SocialConfig"), ostrac::New<Tollfen::SocialConfig>()->GetXML());
        LoadFrameworkStores();
        Ad::Init();
        Ad::add_OnVideoClosed(Tollfen::VideoClosedHandler::Create(&OnVideoClosed).Get());
        // Drops the calls but keeps the fixture's flags, so an expected list begins with the
        // test's own first request.
        fixture->calls.clear();
    }

    // Frames as the player loop runs them: the plugin messages queued since
    // the last frame are delivered before the scripts update.
    void Frames(int count)
    {
        // A message queued while one frame's scripts update is delivered at the start of the next,
        // which is why most tests run two frames.
        for (int i = 0; i < count; ++i)
        {
            DispatchPluginMessages();
            RunFrame();
        }
    }

    bool Called(const std::string& call) const
    {
        // Compares the whole entry, SDK method and arguments together, and says nothing about
        // order or how often the call was made.
        return std::find(fixture->calls.begin(), fixture->calls.end(), call) != fixture->calls.end();
    }

    // Members outlive the destructor's body, so this store is still in place while the resets
    // above run.
    TemporaryPrefsStore prefs;
    // The same object the adapters reach through AdNetworkFixture. A test that replaces it must
    // call Set again, or it would arrange and read an object the adapters no longer use.
    Ref<AdNetworkFixture> fixture;
};

TEST_F(AdScriptTest, TheStartMakesTheFourAdaptersInNetworkOrderWithTheirIds)
{
    // Set before Start, as support is looked at during the start. The adapter is still made, so
    // the count below stays four, and only the log tells of it.
    fixture->moxelSupported = false;
    Start(kDefaultPriorities);
    ASSERT_EQ(4, Ad::ads->Count());
    EXPECT_TRUE(ostrac::CastTo<Tollfen::AdMobAd>(Ref<Tollfen::IAdInterface>((*Ad::ads)[0])));
    EXPECT_TRUE(ostrac::CastTo<Tollfen::ChartboostAd>(Ref<Tollfen::IAdInterface>((*Ad::ads)[1])));
    EXPECT_TRUE(ostrac::CastTo<Tollfen::MoxelAd>(Ref<Tollfen::IAdInterface>((*Ad::ads)[2])));
    EXPECT_TRUE(ostrac::CastTo<Tollfen::AdColonyAd>(Ref<Tollfen::IAdInterface>((*Ad::ads)[3])));
    EXPECT_TRUE(m_Log.Contains("Platform not supported"));

    // Start has forgotten its calls, so a second Init on a new fixture makes them visible. The ad
    // record is still loaded from Start, and the new fixture has its default support, so MoxelAds
    // is initialised this time.
    AdNetworkFixture::ResetForTests();
    fixture = ostrac::New<AdNetworkFixture>();
    AdNetworkFixture::Set(fixture);
    Ad::Init();
    const std::vector<std::string> expected = {"AdMob.LoadAd unit-1",
                                               "Chartboost.cacheRewardedVideo Default",
                                               "Chartboost.cacheInterstitial Default",
                                               "MoxelAds.allowPrecache true",
                                               "MoxelAds.Initialize game-1",
                                               "AdColony.Configure 1.0 app-1 zone-1"};
    EXPECT_EQ(expected, fixture->calls);
}

TEST_F(AdScriptTest, AVideoSkipsAdMobAndShowsACachedChartboostVideo)
{
    Start(kDefaultPriorities);
    fixture->chartboostVideo = true;
    EXPECT_TRUE(Ad::Ready(Format::VIDEO));
    // Leaves out whatever Ready asked, so the list below holds the requests of Show alone.
    fixture->calls.clear();
    Ad::Show(Format::VIDEO);
    // AdMob at 1 has no video and is passed over, Chartboost at 2 shows, and the walk ends there:
    // MoxelAds and AdColony leave no entry.
    const std::vector<std::string> expected = {"AdMob.LoadAd unit-1", "Chartboost.showRewardedVideo Default"};
    EXPECT_EQ(expected, fixture->calls) << "AdMob is told to fetch, then Chartboost shows";
    Frames(2);
    // The SDK reports both a completion and a close, yet the game hears of one end.
    EXPECT_EQ(std::vector<bool>{true}, g_Closed);
    EXPECT_TRUE(m_Log.Contains("didCompleteRewardedVideo: Default"));
    EXPECT_TRUE(m_Log.Contains("didCloseRewardedVideo: Default"));
}

// The networks' events reach the game through the plugin message queue, as
// native SDK callbacks do: nothing before the frame's delivery, and one
// message carries every event queued before it.
TEST_F(AdScriptTest, AShownVideosEventsWaitInThePluginMessageQueueForTheNextFrame)
{
    Start(kDefaultPriorities);
    fixture->chartboostVideo = true;
    Ad::Show(Format::VIDEO);
    EXPECT_EQ(1u, GetPluginMessageQueue().GetCount());
    // Updates the scripts without delivering plugin messages, so the event must still be waiting
    // afterwards.
    RunFrame();
    EXPECT_TRUE(g_Closed.empty()) << "delivered without the queue";
    EXPECT_FALSE(m_Log.Contains("didCloseRewardedVideo: Default"));
    Frames(1);
    EXPECT_EQ(std::vector<bool>{true}, g_Closed);
    EXPECT_EQ(0u, GetPluginMessageQueue().GetCount());
}

TEST_F(AdScriptTest, WithOnlyAdColonyReadyTheOthersAreToldToFetchAndItShows)
{
    Start(kDefaultPriorities);
    fixture->adColonyVideo = true;
    Ad::Show(Format::VIDEO);
    // Chartboost, once passed over, is told to fetch both of its formats although only a video was
    // wanted.
    const std::vector<std::string> expected = {"AdMob.LoadAd unit-1", "Chartboost.cacheRewardedVideo Default",
                                               "Chartboost.cacheInterstitial Default", "AdColony.ShowVideoAd zone-1"};
    EXPECT_EQ(expected, fixture->calls) << "the engine maker's network fetches by itself";
    Frames(2);
    EXPECT_EQ(std::vector<bool>{true}, g_Closed);
}

TEST_F(AdScriptTest, NoNetworkReadyShowsNothing)
{
    Start(kDefaultPriorities);
    EXPECT_FALSE(Ad::Ready(Format::VIDEO));
    EXPECT_FALSE(Ad::Ready(Format::INTERSTITIAL));
    Ad::Show(Format::INTERSTITIAL);
    Frames(2);
    EXPECT_TRUE(g_Closed.empty());
    const auto isShow = [](const std::string& call) {
        // SDK methods differ in case, as in Chartboost.showRewardedVideo and AdMob.Show. The dot
        // ties the match to the start of the method name, so fetches such as AdMob.LoadAd do not
        // count.
        return call.find(".show") != std::string::npos || call.find(".Show") != std::string::npos;
    };
    EXPECT_TRUE(std::none_of(fixture->calls.begin(), fixture->calls.end(), isShow));
}

TEST_F(AdScriptTest, TheEndOfAVideoSaysWhetherItWasWatchedToItsEnd)
{
    const struct
    {
        const char* name;
        // Runs on a new fixture, so a case states only what differs from the defaults; the
        // completed and finished cases rely on those defaults for their result.
        std::function<void(AdNetworkFixture&)> arrange;
        bool finished;
    } cases[] = {
        {"Chartboost completed", [](AdNetworkFixture& f) { f.chartboostVideo = true; }, true},
        {"Chartboost closed early",
         [](AdNetworkFixture& f) {
             f.chartboostVideo = true;
             f.chartboostVideoCompleted = false;
         },
         false},
        {"MoxelAds finished", [](AdNetworkFixture& f) { f.moxelVideo = true; }, true},
        {"MoxelAds skipped",
         [](AdNetworkFixture& f) {
             f.moxelVideo = true;
             f.moxelResult = 1;
         },
         false},
        {"MoxelAds failed",
         [](AdNetworkFixture& f) {
             f.moxelVideo = true;
             f.moxelResult = 0;
         },
         false},
        {"AdColony not shown",
         [](AdNetworkFixture& f) {
             f.adColonyVideo = true;
             // A video that was accepted but not shown still raises the event once, with false.
             f.adColonyShown = false;
         },
         false},
    };
    // One start serves every case: the adapters stay, and only the fixture behind them is
    // exchanged.
    Start(kDefaultPriorities);
    for (const auto& c : cases)
    {
        g_Closed.clear();
        fixture = ostrac::New<AdNetworkFixture>();
        AdNetworkFixture::Set(fixture);
        c.arrange(*fixture);
        Ad::Show(Format::VIDEO);
        // Delivers this case's events before the next case replaces the fixture and clears the
        // record.
        Frames(2);
        EXPECT_EQ(std::vector<bool>{c.finished}, g_Closed) << c.name;
    }
}

TEST_F(AdScriptTest, AShowByNetworkBypassesTheWalk)
{
    Start(kDefaultPriorities);
    Ad::Show(Format::VIDEO, Network::MOXEL);
    EXPECT_TRUE(m_Log.Contains("Moxel Ads is not available"));
    Ad::Show(Format::VIDEO, Network::ADCOLONY);
    EXPECT_TRUE(m_Log.Contains("AdColony is not available"));
    Ad::Show(Format::INTERSTITIAL, Network::ADMOB);
    EXPECT_FALSE(Called("AdMob.Show unit-1")) << "AdMob does nothing without a loaded interstitial";
    Ad::Show(Format::VIDEO, Network::CHARTBOOST);
    EXPECT_TRUE(Called("Chartboost.showRewardedVideo Default")) << "Chartboost asks its SDK regardless";
    // The walk would have asked AdMob first and told it to fetch, so the missing entry shows that
    // no walk took place.
    EXPECT_FALSE(Called("AdMob.LoadAd unit-1")) << "nothing passed over is told to fetch";

    // With both ready, the walk would choose MoxelAds at 3 before AdColony at 4.
    fixture->adColonyVideo = true;
    fixture->moxelVideo = true;
    Ad::Show(Format::VIDEO, Network::ADCOLONY);
    EXPECT_TRUE(Called("AdColony.ShowVideoAd zone-1")) << "shown though MoxelAds comes first";
    EXPECT_FALSE(Called("MoxelAds.Show rewardedVideoZone paused"));
}

TEST_F(AdScriptTest, AClosedInterstitialIsReplacedWithoutReportingAVideo)
{
    // Set before Start, because Init already has AdMob load its interstitial.
    fixture->admobInterstitial = true;
    Start(kDefaultPriorities);
    ASSERT_TRUE(Ad::Ready(Format::INTERSTITIAL));
    Ad::Show(Format::INTERSTITIAL);
    // Ready ran without a clear after it, so this also shows that it requested no fetch while the
    // first network was ready.
    EXPECT_EQ(std::vector<std::string>{"AdMob.Show unit-1"}, fixture->calls);
    Frames(2);
    EXPECT_TRUE(m_Log.Contains("HandleInterstitialClosed event received"));
    // The exact list above held no load, so this one came with the close event during the two
    // frames.
    EXPECT_TRUE(Called("AdMob.LoadAd unit-1")) << "the next interstitial is loaded";
    EXPECT_TRUE(g_Closed.empty());
}

TEST_F(AdScriptTest, PrioritiesOutsideTheRangeAreNeverAskedAndTheEarlierOfTwoIsTaken)
{
    // The walk covers 1 to 4. Here 1, 3 and 4 have no network, AdMob and Chartboost lie outside,
    // and two share 2.
    Start(Priorities{0, 5, 2, 2});
    EXPECT_EQ(nullptr, Ad::GetAdAtPriority(1).Get());
    // Ties go by position in the list, which keeps network order whatever the priorities are.
    EXPECT_EQ((*Ad::ads)[2].Get(), Ad::GetAdAtPriority(2).Get()) << "MoxelAds comes before AdColony";
    // Every network except MoxelAds has something to show, so a true from Ready could only come
    // from one that must not be asked.
    fixture->adColonyVideo = true;
    fixture->chartboostVideo = true;
    fixture->admobInterstitial = true;
    EXPECT_FALSE(Ad::Ready(Format::VIDEO)) << "only MoxelAds is asked, and it has none";
    EXPECT_TRUE(fixture->calls.empty()) << "AdMob (0) and Chartboost (5) are never asked to fetch";
}

TEST_F(AdScriptTest, WithoutAnAdRecordTheStartFails)
{
    // Start is not called, and the reset makes sure no ad record is loaded when Init looks for
    // one.
    Tollfen::Local::ResetForTests();
    EXPECT_NE(kNothingRaised, RaisedBy([] { Ad::Init(); }));
}
}  // namespace
