// A full-screen movie over the running game, in a process of its own: while
// it shows, frames present the movie instead of running the engine and the
// game's touches reach the movie; a touch (with cancel on touch) or the
// application resigning active finishes it, and the game runs again.
#include <gtest/gtest.h>

#include <algorithm>

#include "Classes/Shell/Video/MPVideoContext.h"
#include "Platform/Host/HostTouch.h"
#include "Platform/Media/MediaClock.h"
#include "Tests/Classes/Shell/App/ShellLaunchSupport.h"
#include "Tests/Classes/Shell/App/ShellTestSupport.h"
#include "Tests/Support/VideoClipSupport.h"

namespace
{
class FullScreenMovieShell : public StartupTest
{
};

bool InRootView(const MoxelAppController& controller, const ShellView* view)
{
    const std::vector<ShellView*>& subviews = controller.rootView()->subviews();
    return std::find(subviews.begin(), subviews.end(), view) != subviews.end();
}

int FramesCalled(const char* name, size_t from)
{
    const std::vector<std::string>& calls = RecordedShellCalls();
    return static_cast<int>(std::count(calls.begin() + static_cast<std::ptrdiff_t>(from), calls.end(), name));
}

void TouchEnded()
{
    HostTouch touch;
    touch.identity = 1;
    touch.phase = kHostTouchEnded;
    DeliverHostTouchEvent(HostTouchEvent{&touch, 1, nullptr, 0});
}
}  // namespace

TEST_F(FullScreenMovieShell, TheMovieShowsInPlaceOfTheGameUntilATouchFinishesIt)
{
    const std::string bundle = MakeBundle();
    EXPECT_IN_CHILD_PROCESS({
        ShellRecording recording;
        TemporaryClip clip(ClipSpec{8, 6, 10, {ClipColor{255, 0, 0}, ClipColor{0, 0, 255}}});
        ASSERT_TRUE(clip.Written());
        MoxelAppController controller;
        LaunchAndActivate(controller, bundle, 1);
        Tick(controller);

        auto context = std::make_unique<MPVideoContext>(clip.FileURL(), MovieColor{}, MPMovieControlStyleNone,
                                                        MPMovieScalingModeAspectFit, true);
        DrainMainQueue();
        ASSERT_NE(nullptr, context->movieHolderView());
        EXPECT_TRUE(InRootView(controller, context->movieHolderView()));
        size_t from = RecordedShellCalls().size();
        Tick(controller);
        EXPECT_EQ(1, FramesCalled("PresentFullScreenMovie", from));
        EXPECT_EQ(0, FramesCalled("RenderMainDisplayFrame", from)) << "the engine is paused";

        TouchEnded();
        EXPECT_EQ(nullptr, MPVideoContext::Current());
        EXPECT_FALSE(InRootView(controller, context->movieHolderView()));
        from = RecordedShellCalls().size();
        Tick(controller);
        EXPECT_EQ(0, FramesCalled("PresentFullScreenMovie", from));
        EXPECT_EQ(1, FramesCalled("RenderMainDisplayFrame", from)) << "the game runs again";

        // Resigning active finishes a movie that is showing.
        context = std::make_unique<MPVideoContext>(clip.FileURL(), MovieColor{}, MPMovieControlStyleNone,
                                                   MPMovieScalingModeAspectFit, false);
        DrainMainQueue();
        ASSERT_EQ(context.get(), MPVideoContext::Current());
        controller.applicationWillResignActive();
        EXPECT_EQ(nullptr, MPVideoContext::Current());
        context.reset();
        controller.applicationWillTerminate();
    });
}
