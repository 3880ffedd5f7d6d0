// The level-play services the screens call, on the real engine: the menus'
// ad hooks on the live event manager, and what the tutorial character and
// the social login do when what they need is missing.
#include <gtest/gtest.h>

#include "Managed/Game/LevelPlay/EventManager.h"
#include "Managed/Game/LevelPlay/ZidiTutorial.h"
#include "Managed/Game/Social/SocialHelper.h"
#include "Tests/Runtime/Bindings/BindingTestFixture.h"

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
