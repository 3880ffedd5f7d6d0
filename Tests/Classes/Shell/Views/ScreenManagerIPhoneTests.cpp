// The screen manager of this platform: the view's size and orientation, the
// requested resolution and orientation adjusted to each other, and the sleep
// timeout on the idle timer.
#include <gtest/gtest.h>

#include "Classes/Shell/Engine/EngineInterface.h"
#include "Classes/Shell/Views/ScreenManagerIPhone.h"
#include "Platform/Host/IdleTimer.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// The screen state is global and outlives the fixture, so it is reset before each test and again
// after it. The idle timer is shared too, and SetSleepTimeout switches it, so TearDown turns it
// back on for whatever test runs next.
class ScreenManagerIPhoneTest : public ::testing::Test
{
protected:
    void SetUp() override { ResetScreenStateIPhone(); }
    void TearDown() override
    {
        ResetScreenStateIPhone();
        SetIdleTimerEnabled(true);
    }

    ScreenManagerIPhone m_Screen;
};

TEST_F(ScreenManagerIPhoneTest, TheViewsSizeCorrectsAnOrientationItContradicts)
{
    // A wide view turns 1 into 3 and 2 into 4; a tall one turns 3 into 2 and 4 into 1, the same
    // mapping as a +90 degree turn in the orientation tests. A square view contradicts nothing, so
    // 640 by 640 keeps what it was given.
    const struct
    {
        unsigned width;
        unsigned height;
        int given;
        int expected;
    } cases[] = {
        {1136, 640, 1, 3}, {1136, 640, 2, 4}, {640, 1136, 3, 2}, {640, 1136, 4, 1},
        {1136, 640, 3, 3}, {640, 1136, 1, 1}, {640, 640, 1, 1},  {640, 640, 3, 3},
    };
    for (const auto& c : cases)
    {
        // Without a reset per row, the orientation left by the previous row could stand in for
        // this one's result.
        ResetScreenStateIPhone();
        EXPECT_EQ(c.expected, EngineViewSizeChanged(c.width, c.height, c.given))
            << c.width << "x" << c.height << " given " << c.given;
        EXPECT_EQ(c.expected, m_Screen.GetScreenOrientation());
        EXPECT_EQ(c.expected, GetScreenStateIPhone().requestedOrientation) << "no automatic rotation requested";
        EXPECT_EQ(static_cast<int>(c.width), m_Screen.GetWidth());
        EXPECT_EQ(static_cast<int>(c.height), m_Screen.GetHeight());
    }
}

TEST_F(ScreenManagerIPhoneTest, AnUnknownOrientationOnlyRecordsTheSize)
{
    // Orientation 0 is returned as it came. The system size is stored at once, yet GetWidth()
    // still answers 0.
    EXPECT_EQ(0, EngineViewSizeChanged(1136, 640, 0));
    EXPECT_EQ(1136, GetScreenStateIPhone().systemWidth);
    EXPECT_EQ(0, m_Screen.GetWidth()) << "the engine's size waits for an orientation";
}

TEST_F(ScreenManagerIPhoneTest, ARequestedResolutionTurnsWithTheOrientation)
{
    // The view must be in landscape first: the 640 by 960 request is then read back with its sides
    // swapped, as 960 by 640.
    EngineViewSizeChanged(1136, 640, 3);
    m_Screen.RequestResolution(640, 960, true, -1);
    int width = 0;
    int height = 0;
    EngineRequestedRenderingSize(&width, &height);
    EXPECT_EQ(960, width);
    EXPECT_EQ(640, height);

    // Only the request changes here; the view was last reported as 1136 by 640. The rendering size
    // therefore follows the requested orientation, not the view's.
    m_Screen.RequestOrientation(1);
    EngineRequestedRenderingSize(&width, &height);
    EXPECT_EQ(640, width) << "a portrait request turns the size back";
    EXPECT_EQ(960, height);
}

TEST_F(ScreenManagerIPhoneTest, NoRequestedResolutionRendersAtTheViewsSize)
{
    // A request of 0 by 0 stands for no request, and it may come before the view's size is known.
    m_Screen.RequestResolution(0, 0, true, -1);
    EngineViewSizeChanged(1136, 640, 3);
    // Starting at -1 makes an output that was left unwritten fail the checks.
    int width = -1;
    int height = -1;
    EngineRequestedRenderingSize(&width, &height);
    EXPECT_EQ(1136, width);
    EXPECT_EQ(640, height);
    int refresh = 0;
    m_Screen.GetCurrentResolution(&width, &height, &refresh);
    EXPECT_EQ(1136, width);
    EXPECT_EQ(60, refresh);
}

TEST_F(ScreenManagerIPhoneTest, AutomaticRotationFollowsTheContentOrientationAndSurvivesSizeChanges)
{
    // Code 5 asks for automatic rotation. EngineRequestedOrientation then answers with the
    // content's orientation, 3 and later 1, while the stored request stays 5. With a fixed
    // orientation, a size change overwrites the stored request instead.
    m_Screen.RequestOrientation(5);
    EXPECT_TRUE(EngineAutorotationRequested());
    EngineViewSizeChanged(1136, 640, 3);
    EXPECT_EQ(3, EngineRequestedOrientation());
    EngineViewSizeChanged(640, 1136, 1);
    EXPECT_EQ(1, EngineRequestedOrientation());
    EXPECT_EQ(5, GetScreenStateIPhone().requestedOrientation) << "size changes leave the request alone";
    EXPECT_TRUE(EngineAutorotationRequested());
}

TEST_F(ScreenManagerIPhoneTest, TheSleepTimeoutSwitchesTheIdleTimerOffOnlyForMinusOne)
{
    // The -1 row comes first, so the -2 row also shows the timer being switched back on. Every
    // other timeout in the table reads back as 15, whatever was set.
    const struct
    {
        int timeout;
        bool idleTimerOn;
        int answer;
    } cases[] = {{-1, false, -1}, {-2, true, 15}, {0, true, 15}, {30, true, 15}};
    for (const auto& c : cases)
    {
        m_Screen.SetSleepTimeout(c.timeout);
        EXPECT_EQ(c.idleTimerOn, GetIdleTimerEnabled()) << c.timeout;
        EXPECT_EQ(c.answer, m_Screen.GetSleepTimeout()) << c.timeout;
    }
}

TEST_F(ScreenManagerIPhoneTest, SettingTheOrientationDirectlyOnlyWarns)
{
    // Starting from 3 makes an ignored call visible: had the setter worked, the orientation would
    // read 1.
    EngineViewSizeChanged(1136, 640, 3);
    LogCapture capture;
    m_Screen.SetScreenOrientation(1);
    EXPECT_EQ("DO NOT CALL ScreenManagerIPhone::SetScreenOrientation\n", capture.Text());
    EXPECT_EQ(3, m_Screen.GetScreenOrientation());
}

TEST_F(ScreenManagerIPhoneTest, TheBackBufferSetsTheEnginesScreenSize)
{
    // The view stays at 1136 by 640; the reported size becomes that of the back buffer, here half
    // of it each way.
    EngineViewSizeChanged(1136, 640, 3);
    UpdateBackBufferSize(568, 320);
    EXPECT_EQ(568, m_Screen.GetWidth());
    EXPECT_EQ(320, m_Screen.GetHeight());
}
}  // namespace
