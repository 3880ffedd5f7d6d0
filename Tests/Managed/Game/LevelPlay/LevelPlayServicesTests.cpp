// The level-play services the screens call, on the real engine: the menus'
// ad hooks on the live event manager, the page of more applications, and
// what the tutorial character and the social login do when what they need
// is missing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Managed/AdNetworks/AdNetworkFixture.h"
#include "Managed/Framework/Ad.h"
#include "Managed/Game/LevelPlay/EventManager.h"
#include "Managed/Game/LevelPlay/ZidiTutorial.h"
#include "Managed/Game/Social/SocialHelper.h"
#include "Tests/Runtime/Bindings/BindingTestFixture.h"
#include "Tests/Support/BoundedWait.h"
#include "Tests/Support/RecordingURLOpener.h"

using bookstore::EventManager;
using ostrac::Ref;

namespace
{
class LevelPlayServices : public BindingTest
{
protected:
    bool ReportedStart(const std::string& start) const
    {
        for (const auto& report : Reports())
            if (report.rfind(start, 0) == 0)
                return true;
        return false;
    }

    Ref<EventManager> LiveEventManager()
    {
        ScriptFor(ostrac::ClassOf<EventManager>());
        const Ref<EventManager> events = Create("Events")->AddComponent<EventManager>();
        EXPECT_EQ(events.Get(), EventManager::instance.Get()) << "the first event manager is the live one";
        return events;
    }
};

TEST_F(LevelPlayServices, LeavingAMenuClearsShowingAndLogsHideAd)
{
    const Ref<EventManager> events = LiveEventManager();
    ASSERT_TRUE(events);
    events->showing = true;
    EventManager::OnExitMenu();
    EXPECT_FALSE(events->showing);
    EXPECT_TRUE(ReportedStart("HideAd")) << testing::PrintToString(Reports());
}

TEST_F(LevelPlayServices, EnteringAMenuWithNoReadyVideoClearsTheRequestAndShowsNothing)
{
    const Ref<EventManager> events = LiveEventManager();
    ASSERT_TRUE(events);
    events->toShowVideo = true;
    EventManager::OnEnterMenu();
    EXPECT_FALSE(events->toShowVideo);
    EXPECT_FALSE(events->showing);
}

TEST_F(LevelPlayServices, WithoutALiveEventManagerNothingShowsAndLeavingStillLogsHideAd)
{
    EventManager::instance = nullptr;
    EventManager::OnEnterMenu();
    EventManager::OnExitMenu();
    EXPECT_TRUE(ReportedStart("HideAd"));
}

size_t ReportCount(const std::vector<std::string>& reports, const std::string& start)
{
    size_t count = 0;
    for (const auto& report : reports)
        count += report.rfind(start, 0) == 0 ? 1 : 0;
    return count;
}

TEST_F(LevelPlayServices, ASecondEventManagerDisablesItselfAndTheFirstStaysLive)
{
    const Ref<EventManager> first = LiveEventManager();
    const Ref<EventManager> second = Create("Later Events")->AddComponent<EventManager>();
    EXPECT_FALSE(second->enabled());
    EXPECT_TRUE(first->enabled());
    EXPECT_EQ(first.Get(), EventManager::instance.Get());
}

TEST_F(LevelPlayServices, PauseAndResultShowTheAdSlotAndTheOtherTransitionsHideIt)
{
    const Ref<EventManager> events = LiveEventManager();
    const struct
    {
        const char* transition;
        void (*hook)();
        bool showing;
    } cases[] = {{"pause", &EventManager::OnPause, true},
                 {"unpause", &EventManager::OnUnpause, false},
                 {"result", &EventManager::OnEnterResult, true},
                 {"restart", &EventManager::OnRestartGameplay, false},
                 {"exit gameplay", &EventManager::OnExitGameplay, false},
                 {"exit menu", &EventManager::OnExitMenu, false}};
    for (const auto& c : cases)
    {
        events->showing = !c.showing;
        c.hook();
        EXPECT_EQ(c.showing, events->showing) << c.transition;
    }
}

// Each level played arms the menu's video hook once; quitting to the menu
// runs it, and a second visit to the menu does not.
TEST_F(LevelPlayServices, TheVideoHookRunsOnTheFirstMenuVisitAfterALevel)
{
    const Ref<EventManager> events = LiveEventManager();
    EventManager::OnEnterGameplay();
    EventManager::OnPause();
    EventManager::OnExitGameplay();
    EventManager::OnEnterMenu();
    EventManager::OnExitMenu();
    EventManager::OnEnterMenu();
    EXPECT_EQ(1u, ReportCount(Reports(), "ShowVideo")) << testing::PrintToString(Reports());
}

// The framework's video-closed event reaches the live manager, which
// resumes the game's audio.
TEST_F(LevelPlayServices, AClosedVideoReachesTheLiveEventManager)
{
    const Ref<EventManager> events = LiveEventManager();
    events->Start();
    Tollfen::Ad::HandleVideoClosed(false);
    EXPECT_EQ(1u, ReportCount(Reports(), "OnVideoFinished")) << testing::PrintToString(Reports());
    Tollfen::Ad::ResetForTests();
}

// The menu's "more games" opens Chartboost's page of more applications at
// the address the ad folder's manifest names, and only a web or mail
// address: without one nothing is opened.
TEST_F(LevelPlayServices, TheMoreAppsPageOpensTheAddressTheManifestNames)
{
    const RecordingURLOpener opener("more-apps");
    const struct
    {
        bool configured;
        const char* page;
        bool opens;
    } cases[] = {
        {false, "", false},
        {true, "", false},
        {true, "javascript:alert(1)", false},
        {true, "https://apps.pellmora.example/more", true},
    };
    for (const auto& c : cases)
    {
        Ref<AdNetworks::AdNetworkFixture> fixture;
        if (c.configured)
        {
            fixture = ostrac::New<AdNetworks::AdNetworkFixture>();
            fixture->chartboostMoreApps = c.page;
        }
        AdNetworks::AdNetworkFixture::Set(fixture);
        EventManager::ShowMoreApps();
        EXPECT_EQ(c.opens ? std::string(c.page) : std::string(), opener.Opened(c.opens ? kBoundedWait : kStaysBlocked))
            << c.page;
        if (fixture)
        {
            EXPECT_EQ(std::vector<std::string>{"Chartboost.showMoreApps Default"}, fixture->calls) << c.page;
        }
    }
    AdNetworks::AdNetworkFixture::Set(nullptr);
}

TEST_F(LevelPlayServices, TheTutorialCharacterWithoutAnAnimationLogsAndDoesNotTalk)
{
    ScriptFor(ostrac::ClassOf<bookstore::ZidiTutorial>());
    const Ref<bookstore::ZidiTutorial> tutorial = Create("Zidi")->AddComponent<bookstore::ZidiTutorial>();
    ASSERT_TRUE(tutorial);
    tutorial->PlayAnimation();
    EXPECT_TRUE(ReportedStart("ZidiTutorial: no animation is set in 'zidi'"));
}

// A room reached without the boot scene has no SocialHelper: the login is
// reported as failed rather than followed into a missing instance.
bool g_LoginResult = true;
int g_LoginCalls = 0;
void RecordLogin(bool succeeded)
{
    g_LoginResult = succeeded;
    ++g_LoginCalls;
}

TEST_F(LevelPlayServices, ALoginWithoutALiveSocialHelperReportsFailure)
{
    g_LoginCalls = 0;
    bookstore::SocialHelper::Login(bookstore::loginCallbackDel::Create(&RecordLogin).Get());
    EXPECT_EQ(1, g_LoginCalls);
    EXPECT_FALSE(g_LoginResult);
    EXPECT_TRUE(ReportedStart("SocialHelper.Login: there is no live SocialHelper"));
}
}  // namespace
