// The base screen manager: pending resolution requests applied once and
// cleared, refused requests, the rounded screen size, the auto-rotation
// mask, the default orientation setting, the cursor lock and the blit
// texture.
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Textures/ScreenManager.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Exercises the screen manager through a subclass that records each resolution it is told to apply
// and reports success, so no display mode changes. Request calls only store pending values;
// ApplyPendingResolution fills the gaps from the current state, makes one SetResolutionImmediate
// call and clears what was pending. The orientation tests use the plain manager and watch it
// through a hook. That hook is global, so each test that sets it removes it at the end.
class RecordingScreen : public ScreenManager
{
public:
    struct Applied
    {
        int width, height;
        bool fullscreen;
        int refreshRate;
    };
    bool SetResolutionImmediate(int width, int height, bool fullscreen, int refreshRate) override
    {
        applied.push_back({width, height, fullscreen, refreshRate});
        return true;
    }
    // One entry per applied request, oldest first, so applied[1] belongs to the second successful
    // apply.
    std::vector<Applied> applied;
};
}  // namespace

TEST(ScreenManagerTest, ANewManagerHasNoSizeIsWindowedAndStandsUpright)
{
    const ScreenManager screen;
    EXPECT_EQ(0, screen.GetWidth());
    EXPECT_EQ(0, screen.GetHeight());
    EXPECT_FALSE(screen.IsFullscreen());
    EXPECT_EQ(ScreenManager::kPortrait, screen.GetScreenOrientation());
    EXPECT_EQ(0, screen.GetRequestedOrientation()) << "no orientation requested";
    EXPECT_EQ(ScreenManager::kKeepCurrent, screen.GetRequestedWidth()) << "nothing pending";
}

TEST(ScreenManagerTest, NothingPendingAppliesNothing)
{
    RecordingScreen screen;
    EXPECT_FALSE(screen.ApplyPendingResolution());
    EXPECT_TRUE(screen.applied.empty());
}

TEST(ScreenManagerTest, PendingValuesApplyOnceWithTheCurrentStateForTheOthers)
{
    RecordingScreen screen;
    // Sets the current state, not a request. These sizes have to turn up in the applied entry
    // because only fullscreen is requested below.
    screen.UpdateBackBufferSize(800, 600);
    screen.SetFullscreen(false);
    screen.RequestSetFullscreen(true);
    ASSERT_TRUE(screen.ApplyPendingResolution());
    ASSERT_EQ(1u, screen.applied.size());
    EXPECT_EQ(800, screen.applied[0].width);
    EXPECT_EQ(600, screen.applied[0].height);
    EXPECT_TRUE(screen.applied[0].fullscreen);
    EXPECT_EQ(screen.QueryCurrentResolution().refreshRate, screen.applied[0].refreshRate);
    EXPECT_FALSE(screen.ApplyPendingResolution()) << "cleared once applied";

    // The current state is made fullscreen first, so a windowed result can only come from the
    // pending value 2.
    screen.SetFullscreen(true);
    screen.SetPendingFullscreen(2);
    ASSERT_TRUE(screen.ApplyPendingResolution());
    EXPECT_FALSE(screen.applied[1].fullscreen) << "any value but 1 is windowed";

    screen.RequestResolution(1024, 768, true, 30);
    // The later request replaces the earlier one before anything is applied. Its refresh rate of
    // -1 brings in the current rate, not the 30 asked for before.
    screen.RequestResolution(640, 480, false, -1);
    ASSERT_TRUE(screen.ApplyPendingResolution());
    EXPECT_EQ(640, screen.applied[2].width);
    EXPECT_EQ(480, screen.applied[2].height);
    EXPECT_FALSE(screen.applied[2].fullscreen);
    EXPECT_EQ(screen.QueryCurrentResolution().refreshRate, screen.applied[2].refreshRate);
}

TEST(ScreenManagerTest, UnusableRequestsAreRefusedWithTheValue)
{
    struct Case
    {
        int width, height, refreshRate;
        const char* message;
    };
    // Each row has one unusable value among good ones, so the message has to name that value. A
    // refresh rate of -2 is refused although -1 is accepted.
    const Case cases[] = {{0, 480, 60, "width 0"}, {640, -5, 60, "height -5"}, {640, 480, -2, "refresh rate -2"}};
    for (const Case& c : cases)
    {
        RecordingScreen screen;
        LogCapture log;
        screen.RequestResolution(c.width, c.height, true, c.refreshRate);
        EXPECT_EQ(1u, log.Count(c.message)) << c.message;
        // A refused request stores nothing at all: the width stays unset even in the rows where
        // 640 was a usable width.
        EXPECT_EQ(ScreenManager::kKeepCurrent, screen.GetRequestedWidth());
        EXPECT_FALSE(screen.ApplyPendingResolution()) << c.message;
    }
    RecordingScreen screen;
    screen.RequestResolution(-1, -1, true, -1);
    EXPECT_TRUE(screen.ApplyPendingResolution()) << "-1 keeps the current values";
}

TEST(ScreenManagerTest, TheScreenSizeRoundsHalfUp)
{
    ScreenManager screen;
    // Adding a half and cutting off the fraction gives 100 from 99.5 and 66 from 66.4.
    screen.SetScreenSize(99.5f, 66.4f);
    EXPECT_EQ(100, screen.GetWidth());
    EXPECT_EQ(66, screen.GetHeight());
}

TEST(ScreenManagerTest, TheAutorotationMaskFollowsEachBitAndAsksForReevaluation)
{
    // Static because the hook is a lambda without captures. It keeps its value if the test is
    // repeated in one process, hence the reset on the next line.
    static int reevaluations = 0;
    reevaluations = 0;
    SetOrientationsChangedHook([] { ++reevaluations; });
    ScreenManager screen;
    // The setter takes a mask bit, while IsOrientationAllowed takes an orientation number.
    // Orientation n is bit 1 << (n - 1), so bit 4 is orientation 3 and orientation 4 would be bit
    // 8.
    screen.SetAllowedAutorotateOrientation(4, true);
    EXPECT_TRUE(screen.IsOrientationAllowed(3));
    EXPECT_FALSE(screen.IsOrientationAllowed(4));
    screen.SetAllowedAutorotateOrientation(4, false);
    EXPECT_EQ(0u, screen.GetAutorotationMask());
    EXPECT_FALSE(screen.IsOrientationAllowed(3));
    EXPECT_EQ(2, reevaluations);
    SetOrientationsChangedHook(nullptr);
}

// Each setting sets or clears its own bit, in the order of the settings,
// and every one of them asks for a re-evaluation.
TEST(ScreenManagerTest, TheAutorotationSettingsSetTheirBitsInOrder)
{
    // Landscape left shows in bit 4 (orientation 3), landscape right in bit 8.
    static std::vector<uint32_t> masks;
    // Lets the captureless hook reach the screen. It points at a local, so it is set before the
    // hook goes in and cleared once the hook is out.
    static ScreenManager* s_Screen = nullptr;
    masks.clear();
    ScreenManager screen;
    s_Screen = &screen;
    SetOrientationsChangedHook([] { masks.push_back(s_Screen->GetAutorotationMask()); });
    // Turns one bit on beforehand, so that the false passed for it below has something to clear.
    screen.SetAllowedAutorotateOrientation(ScreenManager::kAutorotatePortraitUpsideDown, true);
    masks.clear();
    screen.InitAutorotationFromPlayerSettings(true, false, true, false);
    // The mask starts at 2. Portrait on gives 3, upside down off gives 1, landscape right on adds
    // 8 for 9, and landscape left off changes nothing but still calls the hook.
    EXPECT_EQ((std::vector<uint32_t>{3u, 1u, 9u, 9u}), masks);
    EXPECT_TRUE(screen.IsOrientationAllowed(1));
    EXPECT_FALSE(screen.IsOrientationAllowed(2));
    EXPECT_FALSE(screen.IsOrientationAllowed(3));
    EXPECT_TRUE(screen.IsOrientationAllowed(4));
    SetOrientationsChangedHook(nullptr);
    s_Screen = nullptr;
}

TEST(ScreenManagerTest, TheDefaultOrientationSettingRequestsItsOrientation)
{
    struct Case
    {
        int setting, orientation;
    };
    // Settings 2 and 3 do not follow the plus-one pattern of the first two: 2 requests orientation
    // 4 and 3 requests 3. Values outside 0 to 3 request none.
    for (const Case& c : {Case{0, 1}, Case{1, 2}, Case{2, 4}, Case{3, 3}, Case{4, 0}, Case{-1, 0}})
    {
        ScreenManager screen;
        screen.SetDefaultOrientation(c.setting);
        EXPECT_EQ(c.orientation, screen.GetRequestedOrientation()) << c.setting;
    }
}

TEST(ScreenManagerTest, RefusingTheCursorLockUnlocksAndTheBlitTextureIsMadeOnce)
{
    ScreenManager screen;
    screen.SetCursorLock(true);
    // The lock was taken first, so withdrawing the permission has a lock to undo.
    screen.SetAllowCursorLock(false);
    EXPECT_FALSE(screen.GetCursorLock());
    EXPECT_FALSE(screen.GetAllowCursorLock());
    LowerResBlitTexture& first = screen.GetLowerResBlitTexture();
    EXPECT_EQ(&first, &screen.GetLowerResBlitTexture());
    EXPECT_NE(0, first.textureID);
}
