// Full-screen movies: the engine pauses while one runs and resumes when it
// ends, is stopped, is released or cannot start; touches go to the movie
// and finish it only when it was asked to cancel on touch; a movie cut
// short ends where its pictures stop and says so; the picture is placed by
// the scaling mode over the background colour.
#include <gtest/gtest.h>

#include "Classes/Shell/Engine/EngineInterface.h"
#include "Classes/Shell/Video/MPVideoContext.h"
#include "Classes/Shell/Video/MoviePresentGLES.h"
#include "Platform/Host/NotificationCenter.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Player/BuildSettings.h"
#include "Tests/Classes/Shell/Video/VideoTestSupport.h"
#include "Tests/Runtime/Player/ManagerTestSupport.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/VideoClipSupport.h"

namespace
{
// Each context goes through the same steps: constructing it pauses the engine and makes it
// current, draining the main queue builds its player and holder view, and finishing it clears the
// current context and lets the engine run. The tests finish it by a touch, a stop call, the end of
// playback, leaving full screen, a failed start or release. Time moves only when the manual clock
// is advanced. The current context, pause flag, main queue and observers are shared by the
// process, so the fixture resets what a test may leave behind. The compositing and layout tests
// need no movie and use no fixture.
const MovieColor kBlack{0.0f, 0.0f, 0.0f, 1.0f};
// The engine pauses only once its build settings exist.
constexpr int kBuildSettingsManagerSlot = 10;

// The clock is handed to no player, yet advancing it moves playback, so it must exist before a
// test starts a movie.
class MovieContextTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // A failed assertion here makes the framework skip the test body, so no test runs against
        // a missing clip.
        ASSERT_TRUE(m_Clip.Written());
        // The slot holds a plain pointer to an object the fixture owns, so TearDown must empty it
        // before the members are destroyed.
        SetManagerPtrInContext(kBuildSettingsManagerSlot, &*m_BuildSettings);
        EngineSetPaused(false);
    }
    void TearDown() override
    {
        // Contexts local to the test body are already gone here; clearing keeps work they left
        // queued from running in the next test.
        ClearMainQueue();
        RemoveAllNotificationObservers();
        EngineSetPaused(false);
        SetManagerPtrInContext(kBuildSettingsManagerSlot, nullptr);
    }

    // Returns a movie that has had its one turn of the main queue, so its player and view can be
    // used. The caller owns the context, and letting it go finishes the movie.
    std::unique_ptr<MPVideoContext> Start(bool cancelOnTouch)
    {
        auto context = std::make_unique<MPVideoContext>(m_Clip.FileURL(), kBlack, MPMovieControlStyleNone,
                                                        MPMovieScalingModeAspectFit, cancelOnTouch);
        DrainMainQueue();
        return context;
    }

    // The event only points at the caller's touch, which must outlive it. The identity stays 1, so
    // successive phases read as one finger.
    static HostTouchEvent Touch(int32_t phase, HostTouch& touch)
    {
        touch.identity = 1;
        touch.phase = phase;
        return HostTouchEvent{&touch, 1, nullptr, 0};
    }

    ManualMediaClock m_Clock;
    // Two frames at 10 per second: red from 0.0 s, green from 0.1 s, the end at 0.2 s.
    TemporaryClip m_Clip{ClipSpec{8, 6, 10, {kClipRed, kClipGreen}}};
    LocalManager<BuildSettings> m_BuildSettings;
};
}  // namespace

TEST_F(MovieContextTest, AStartedMoviePausesTheEngineAndShowsItsHolder)
{
    // Built directly rather than through Start, because the state between construction and the
    // first turn is checked too. The style and scaling differ from Start's, which shows that the
    // arguments reach the player.
    auto context = std::make_unique<MPVideoContext>(m_Clip.FileURL(), kBlack, MPMovieControlStyleFullscreen,
                                                    MPMovieScalingModeFill, false);
    EXPECT_TRUE(EngineIsPaused());
    EXPECT_EQ(context.get(), MPVideoContext::Current());
    EXPECT_EQ(nullptr, context->moviePlayer()) << "the movie starts on the next turn";
    DrainMainQueue();
    ASSERT_NE(nullptr, context->moviePlayer());
    ASSERT_NE(nullptr, context->movieHolderView());
    EXPECT_EQ(MPMovieControlStyleFullscreen, context->moviePlayer()->ControlStyle());
    EXPECT_EQ(MPMovieScalingModeFill, context->moviePlayer()->ScalingMode());
    EXPECT_TRUE(context->moviePlayer()->IsPlaying());
    EXPECT_EQ(context->movieHolderView()->movieView()->player(), context->moviePlayer());
    EXPECT_TRUE(EngineIsPaused());
}

TEST_F(MovieContextTest, AMovieThatCannotStartFinishesAtOnceAndResumesTheEngine)
{
    LogCapture log;
    // The constructor does not report the failure. The engine is paused first and released only
    // when the queued start fails.
    MPVideoContext context("file:///nonexistent/movie.mkv", kBlack, 0, 0, false);
    EXPECT_TRUE(EngineIsPaused());
    DrainMainQueue();
    EXPECT_FALSE(EngineIsPaused()) << "the game does not stay frozen behind no movie";
    EXPECT_EQ(nullptr, MPVideoContext::Current());
    EXPECT_EQ(nullptr, context.movieHolderView());
    EXPECT_TRUE(log.Contains("Error: the movie cannot be played")) << log.Text();
}

TEST_F(MovieContextTest, ATouchFinishesTheMovieOnlyWithCancelOnTouch)
{
    for (const bool cancelOnTouch : {false, true})
    {
        std::unique_ptr<MPVideoContext> context = Start(cancelOnTouch);
        ASSERT_NE(nullptr, context->movieHolderView());
        HostTouch touch;
        for (const int32_t phase : {kHostTouchBegan, kHostTouchMoved, kHostTouchCanceled})
        {
            EXPECT_TRUE(DispatchTouchesToMovie(Touch(phase, touch))) << "swallowed";
            EXPECT_EQ(context.get(), MPVideoContext::Current()) << "phase " << phase;
        }
        // The touch that ends the movie is swallowed as well, so the game does not receive the tap
        // that dismissed it.
        EXPECT_TRUE(DispatchTouchesToMovie(Touch(kHostTouchEnded, touch)));
        EXPECT_EQ(cancelOnTouch ? nullptr : context.get(), MPVideoContext::Current()) << cancelOnTouch;
        EXPECT_EQ(!cancelOnTouch, EngineIsPaused()) << cancelOnTouch;
        // Without cancel on touch this release is what ends the movie; with it the movie is
        // already over, and the release must leave the engine running.
        context.reset();
        EXPECT_FALSE(EngineIsPaused()) << "releasing the context finishes it";
    }
    HostTouch touch;
    EXPECT_FALSE(DispatchTouchesToMovie(Touch(kHostTouchEnded, touch))) << "no movie: touches go to the game";
}

TEST_F(MovieContextTest, StoppingTheFullScreenVideoFinishesTheCurrentMovie)
{
    MoxelStopFullScreenVideo();
    EXPECT_FALSE(EngineIsPaused()) << "nothing to stop";
    std::unique_ptr<MPVideoContext> context = Start(false);
    MoxelStopFullScreenVideo();
    EXPECT_EQ(nullptr, MPVideoContext::Current());
    // The context object outlives its movie: once finished it stays valid to ask, but its player
    // and holder view are null.
    EXPECT_EQ(nullptr, context->moviePlayer());
    EXPECT_EQ(nullptr, context->movieHolderView());
    EXPECT_FALSE(EngineIsPaused());
}

TEST_F(MovieContextTest, PlaybackEndingOrLeavingFullScreenFinishesTheMovie)
{
    for (const bool leaveFullScreen : {false, true})
    {
        std::unique_ptr<MPVideoContext> context = Start(false);
        ASSERT_NE(nullptr, context->moviePlayer());
        ASSERT_NE(nullptr, context->moviePlayer()->CurrentFrame());
        if (leaveFullScreen)
            context->moviePlayer()->ExitFullscreen();
        else
        {
            // The clock jumps to 1.0 s, well past the 0.2 s clip, and a picture is asked for there
            // so that the player meets the end.
            m_Clock.Advance(1.0);
            context->moviePlayer()->CurrentFrame();
        }
        // Both endings are reported through the main queue, so the context stays current until the
        // queue is pumped.
        EXPECT_EQ(context.get(), MPVideoContext::Current()) << "told on the next turn";
        ASSERT_TRUE(PumpMainQueueUntil([] { return MPVideoContext::Current() == nullptr; })) << leaveFullScreen;
        EXPECT_FALSE(EngineIsPaused());
    }
}

TEST_F(MovieContextTest, AMovieCutShortSaysSoWhenItFinishesAndAWholeOneSaysNothing)
{
    for (const bool cutShort : {true, false})
    {
        TemporaryClip clip(TwoSecondClip());
        // The cut clip still claims 2.00 s, but its pictures stop at 1.00 s.
        ASSERT_TRUE(clip.Written() && (!cutShort || clip.CutTo(0.75)));
        LogCapture log;
        MPVideoContext context(clip.FileURL(), kBlack, MPMovieControlStyleNone, MPMovieScalingModeAspectFit, false);
        DrainMainQueue();
        ASSERT_NE(nullptr, context.moviePlayer());
        // Past where the cut clip's pictures stop, short of the whole clip's end.
        m_Clock.Advance(1.5);
        // At 1.5 s the cut clip has run out and its context finishes, while the whole one still
        // has half a second to play.
        context.moviePlayer()->CurrentFrame();
        DrainMainQueue();
        EXPECT_EQ(cutShort, MPVideoContext::Current() == nullptr) << "a cut movie ends where its pictures do";
        // Only the whole clip still has a player here. A second advance takes it to 3.0 s, past
        // its end at 2.0 s.
        if (context.moviePlayer() != nullptr)
        {
            m_Clock.Advance(1.5);
            context.moviePlayer()->CurrentFrame();
        }
        ASSERT_TRUE(PumpMainQueueUntil([] { return MPVideoContext::Current() == nullptr; })) << cutShort;
        EXPECT_EQ(cutShort, log.Contains("[moviePlayBackDidFinish]Error: the clip breaks off at 1.00 s")) << log.Text();
        // The broader search also proves that the whole clip logs no other error.
        EXPECT_EQ(cutShort, log.Contains("Error")) << log.Text();
    }
}

TEST_F(MovieContextTest, TheMoviesPictureFollowsItsClock)
{
    std::unique_ptr<MPVideoContext> context = Start(false);
    // The reference holds only while the context is unfinished, since finishing drops the player.
    MPMoviePlayerController& player = *context->moviePlayer();
    const MediaFrame* frame = player.CurrentFrame();
    ASSERT_NE(nullptr, frame);
    // Pixels are stored blue, green, red, alpha, so index 2 is red and index 1 is green.
    EXPECT_EQ(255, frame->bgra[2]) << "red first";
    m_Clock.Advance(0.125);
    frame = player.CurrentFrame();
    ASSERT_NE(nullptr, frame);
    EXPECT_EQ(255, frame->bgra[1]) << "then green";
    player.Pause();
    // Were the pause ignored, the time would read 0.175 s.
    m_Clock.Advance(0.05);
    EXPECT_NEAR(0.125, player.PlaybackSeconds(), 1e-9) << "paused time stands";
}

TEST_F(MovieContextTest, AnAudioRouteChangeKeepsTheMoviePlaying)
{
    std::unique_ptr<MPVideoContext> context = Start(false);
    // Paused first, so that playing afterwards can only come from the notification.
    context->moviePlayer()->Pause();
    PostNotification(AVAudioSessionRouteChangeNotification, nullptr, nullptr);
    EXPECT_TRUE(context->moviePlayer()->IsPlaying());
}

TEST(MovieComposition, ThePictureIsPlacedByTheScalingModeOverTheBackground)
{
    // A 2 × 1 frame, blue then red, on a 4 × 4 green screen.
    MediaFrame frame;
    frame.width = 2;
    frame.height = 1;
    frame.bgra = {255, 0, 0, 255, 0, 0, 255, 255};
    const MovieColor green{0.0f, 1.0f, 0.0f, 1.0f};
    // Rows top first here, as one reads them; G green, B blue, R red.
    struct Case
    {
        int64_t mode;
        const char* rows[4];
    };
    // Unscaled, the 2 × 1 picture sits in the middle columns. Fitting doubles it to 4 × 2, leaving
    // a green row above and below. Aspect fill scales by 4 to 8 × 4 and crops two columns from
    // each side, which here gives the same picture as stretching to 4 × 4.
    const Case cases[] = {
        {MPMovieScalingModeNone, {"GGGG", "GBRG", "GGGG", "GGGG"}},
        {MPMovieScalingModeAspectFit, {"GGGG", "BBRR", "BBRR", "GGGG"}},
        {MPMovieScalingModeAspectFill, {"BBRR", "BBRR", "BBRR", "BBRR"}},
        {MPMovieScalingModeFill, {"BBRR", "BBRR", "BBRR", "BBRR"}},
    };
    for (const Case& c : cases)
    {
        const std::vector<uint8_t> rows = ComposeMovieFrameRows(&frame, 4, 4, green, c.mode);
        ASSERT_EQ(64u, rows.size());
        for (int y = 0; y < 4; ++y)
        {
            std::string seen;
            for (int x = 0; x < 4; ++x)
            {
                // The composed rows run bottom first in RGBA, so the row is flipped to match the
                // table: top row 0, column 1 is pixel 13, at byte 52.
                const uint8_t* pixel = &rows[static_cast<size_t>((3 - y) * 4 + x) * 4];
                // A blended pixel has no channel at 255 and shows as '?', so the scaling must keep
                // the colours whole.
                seen += pixel[0] == 255 ? 'R' : (pixel[1] == 255 ? 'G' : (pixel[2] == 255 ? 'B' : '?'));
                EXPECT_EQ(255, pixel[3]);
            }
            EXPECT_EQ(c.rows[y], seen) << "mode " << c.mode << " row " << y;
        }
    }
    // With no frame to show, the screen is the background alone.
    const std::vector<uint8_t> empty = ComposeMovieFrameRows(nullptr, 2, 2, MovieColor{1.0f, 0.0f, 0.0f, 1.0f}, 1);
    EXPECT_EQ((std::vector<uint8_t>{255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255}), empty);
}

TEST_F(MovieContextTest, TheEnginesStopRequestFinishesTheMovie)
{
    std::unique_ptr<MPVideoContext> context = Start(false);
    ASSERT_EQ(context.get(), MPVideoContext::Current());
    // This goes through the engine's own interface and must end the shell's movie just as the
    // direct stop call does.
    EngineStopFullscreenMovie();
    EXPECT_EQ(nullptr, MPVideoContext::Current());
    EXPECT_FALSE(EngineIsPaused());
}

TEST(MovieHolderView, TheGameViewsLayoutSizesAndCentresTheHolderAndTheMovie)
{
    // The views are linked by plain pointers and owned by the test; the root, declared last, is
    // destroyed first.
    MovieView movie(nullptr);
    MovieHolderView holder(&movie, true);
    EXPECT_EQ(&holder, movie.superview());
    EXPECT_TRUE(holder.respondsToOnMoxelUpdateViewLayout());
    EXPECT_TRUE(holder.cancelOnTouch());
    ShellView root(ViewSize{480.0, 320.0});
    root.addSubview(&holder);
    holder.onMoxelUpdateViewLayout();
    for (const ViewSize size : {holder.bounds(), movie.frame()})
    {
        EXPECT_EQ(480.0, size.width);
        EXPECT_EQ(320.0, size.height);
    }
    // A centre is carried in a ViewSize, so width is its x and height its y.
    for (const ViewSize center : {holder.center(), movie.center()})
    {
        EXPECT_EQ(240.0, center.width);
        EXPECT_EQ(160.0, center.height);
    }
    // Turning the root to portrait is followed by a second layout call, which moves the centre to
    // (160, 240).
    root.setBounds(ViewSize{320.0, 480.0});
    holder.onMoxelUpdateViewLayout();
    EXPECT_EQ(320.0, movie.frame().width);
    EXPECT_EQ(240.0, holder.center().height);
}
