// A full-screen movie's picture drawn into a display's system framebuffer on
// llvmpipe: the frame for the movie's time, placed by its scaling mode over
// its background colour.
#include <gtest/gtest.h>

#include "Classes/Shell/Video/MoviePresentGLES.h"
#include "Tests/Classes/Shell/Display/DisplayTestSupport.h"
#include "Tests/Classes/Shell/Video/VideoTestSupport.h"
#include "Tests/Support/VideoClipSupport.h"

namespace
{
// Draws one movie twice into the same surface record, moving the manual clock and changing the
// scaling mode in between. The player holds the time, mode and background, and the draw call reads
// them afresh, so no step is needed between changing the player and drawing again. The record must
// be created before the first draw and destroyed at the end.
constexpr int kScreenWidth = 320;
constexpr int kScreenHeight = 240;
const Pixel kRedPixel{255, 0, 0, 255};
const Pixel kGreenPixel{0, 255, 0, 255};
const Pixel kBluePixel{0, 0, 255, 255};

using MoviePresentGLES = DisplayGLESTest;
}  // namespace

TEST_F(MoviePresentGLES, TheFrameAtTheMoviesTimeIsDrawnByItsScalingModeOverItsBackground)
{
    ManualMediaClock clock;
    TemporaryClip clip(ClipSpec{8, 6, 10, {ClipColor{255, 0, 0}, ClipColor{0, 255, 0}}});
    ASSERT_TRUE(clip.Written());
    std::shared_ptr<MPMoviePlayerController> player = MPMoviePlayerController::Create(clip.Path(), MediaLimits{});
    ASSERT_NE(nullptr, player);
    player->SetBackgroundColor(MovieColor{0.0f, 0.0f, 1.0f, 1.0f});
    player->SetScalingMode(MPMovieScalingModeNone);
    player->Play();

    MoxelDisplaySurfaceGLES record = MakeRecord(kScreenWidth, kScreenHeight, 0, 0, 0);
    Create(record);
    ASSERT_TRUE(DrawMovieIntoSurfaceGLES(record, *player));
    // The 8 × 6 picture covers x 156 to 163 and y 117 to 122, around the sampled point (160, 120).
    ExpectPixelNear(kRedPixel, ReadPixel(record.systemFramebuffer, kScreenWidth / 2, kScreenHeight / 2), 0,
                    "the first frame at its own size in the middle");
    ExpectPixelNear(kBluePixel, ReadPixel(record.systemFramebuffer, 5, 5), 0, "the background around it");

    // At 0.15 s the second frame, which starts at 0.1 s, is due.
    clock.Advance(0.15);
    player->SetScalingMode(MPMovieScalingModeAspectFit);
    ASSERT_TRUE(DrawMovieIntoSurfaceGLES(record, *player));
    // Screen and clip are both 4:3, so fitting scales by 40 and leaves no bars: points near
    // opposite corners must be green, not the blue background.
    for (const auto& [x, y] : {std::pair{5, 5}, std::pair{kScreenWidth - 5, kScreenHeight - 5}})
        ExpectPixelNear(kGreenPixel, ReadPixel(record.systemFramebuffer, x, y), 0, "the second frame fitted");
    Destroy(record);
    ClearMainQueue();
}
