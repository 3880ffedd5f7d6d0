// The boot screen as the program draws it from the built data: the logo's
// card in the middle, the background at the corners, the band of stripes
// below with its soft left edge, and the common atlas' sprites (the loading
// picture above, a sliced dialog frame below); the card fading in over its
// first second and then pulsing; read from the frames the runs write.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

#include "Tests/Support/CapturedFrame.h"

namespace
{
// The colours the boot scene and its pictures are made of.
constexpr Rgb kBackground{26, 31, 46};
constexpr Rgb kLogoCard{232, 160, 72};
constexpr Rgb kStripeRed{224, 96, 64};
constexpr Rgb kStripeCream{240, 214, 160};
// The common atlas' colours (Tools/UIAtlases/draw-ui-atlases).
constexpr Rgb kDialogRim{120, 74, 38};
constexpr Rgb kDialogFill{252, 242, 218};
constexpr Rgb kLoadingPage{246, 240, 226};
// The labels' colours in the boot scene: cream on the background, brown
// Thai text in the dialog frame.
constexpr Rgb kLoadingText{255, 235, 191};
constexpr Rgb kThaiText{89, 51, 26};
// Enough pixels of a label's colour to be its glyphs, not a stray edge.
constexpr int kGlyphPixels = 40;
// Rounding of the blend and of the fade's pixel centres.
constexpr int kTolerance = 3;
constexpr int kFadeTolerance = 8;

Rgb Mix(const Rgb& a, const Rgb& b, double share)
{
    return {static_cast<int>(a.r * share + b.r * (1 - share) + 0.5),
            static_cast<int>(a.g * share + b.g * (1 - share) + 0.5),
            static_cast<int>(a.b * share + b.b * (1 - share) + 0.5)};
}

// The boot scene on the default 1136 x 640 screen, the given frame written
// (the headless clock runs a thirtieth of a second a frame).
// The boot scene is the build's first: a run without -level shows it. A
// screen size of "" is the headless default, 1136 by 640.
const Frame& BootFrame(int index, const std::string& screenSize = "")
{
    static std::map<std::pair<int, std::string>, Frame> frames;
    const std::pair<int, std::string> key{index, screenSize};
    if (const auto found = frames.find(key); found != frames.end())
        return found->second;
    const std::filesystem::path png =
        std::filesystem::path(::testing::TempDir()) /
        ("pellmora-boot-" + std::to_string(getpid()) + "-" + std::to_string(index) + screenSize + ".png");
    const std::string size = screenSize.empty() ? "" : " -screen-size " + screenSize;
    const std::string command = std::string(PELLMORA_EXECUTABLE) + size + " -frames " + std::to_string(index + 1) +
                                " -capture-frame " + std::to_string(index) + " -capture-png " + png.string() +
                                " > /dev/null 2>&1";
    EXPECT_EQ(0, std::system(command.c_str()));
    Frame read = ReadPng(png.string());
    std::error_code ignored;
    std::filesystem::remove(png, ignored);
    return frames.emplace(key, std::move(read)).first->second;
}

// The frame at which the card has faded in and the first one of its pulse.
constexpr int kShownFrame = 30;
constexpr double kFramesPerSecond = 30.0;
constexpr int kCardWidth = 256;
constexpr int kCardRow = 320;

// The card's width in pixels along its middle row, the screen's middle.
int CardWidth(const Frame& frame)
{
    int first = -1;
    int last = -1;
    for (int x = 0; x < frame.width; ++x)
    {
        const Rgb p = frame.At(x, frame.height / 2);
        if (std::abs(p.r - kBackground.r) + std::abs(p.g - kBackground.g) + std::abs(p.b - kBackground.b) > kTolerance)
        {
            first = first < 0 ? x : first;
            last = x;
        }
    }
    return first < 0 ? 0 : last - first + 1;
}

TEST(BootScreen, ShowsTheLogoAboveASoftlyClippedBand)
{
    const Frame& frame = BootFrame(kShownFrame + 5);
    ASSERT_EQ(1136, frame.width);
    ASSERT_EQ(640, frame.height);
    // The band is 600 by 80 pixels about (568, 500), its edges fading over
    // 40 pixels left and right; the stripes change every 200 pixels from x 168.
    const Probe kProbes[] = {
        {"the logo's card in the middle", 568, 320, kLogoCard, kTolerance},
        {"the top-left corner", 1, 1, kBackground, kTolerance},
        {"the bottom-right corner", 1134, 638, kBackground, kTolerance},
        {"a cream stripe inside the band", 468, 500, kStripeCream, kTolerance},
        {"a red stripe inside the band", 668, 500, kStripeRed, kTolerance},
        {"half faded 20 pixels in from the band's left edge", 288, 500, Mix(kStripeRed, kBackground, 0.5),
         kFadeTolerance},
        {"the background left of the band", 250, 500, kBackground, kTolerance},
        {"the background below the band", 468, 560, kBackground, kTolerance},
    };
    ExpectProbes(frame, std::begin(kProbes), std::end(kProbes));
}

TEST(BootScreen, DrawsTheCommonAtlasSprites)
{
    const Frame& frame = BootFrame(kShownFrame + 5);
    ASSERT_EQ(1136, frame.width);
    // The dialog frame, sliced to 240 by 48 about (568, 590), keeps its
    // 6-pixel rim whole; the loading picture is 64 pixels square about (568, 120).
    const Probe kProbes[] = {
        {"the dialog frame's rim at its left edge", 451, 590, kDialogRim, kTolerance},
        {"the dialog frame's rim at its top edge", 568, 569, kDialogRim, kTolerance},
        {"the dialog frame's fill inside its left border", 462, 590, kDialogFill, kTolerance},
        {"the dialog frame's fill near its right border", 678, 590, kDialogFill, kTolerance},
        {"the background left of the dialog frame", 440, 590, kBackground, kTolerance},
        {"a page of the loading picture", 576, 120, kLoadingPage, kTolerance},
        {"the background beside the loading picture", 620, 120, kBackground, kTolerance},
    };
    ExpectProbes(frame, std::begin(kProbes), std::end(kProbes));
}

// The pixels within the box (right and bottom edges outside) of the colour.
int CountColour(const Frame& frame, int left, int top, int right, int bottom, const Rgb& colour)
{
    int count = 0;
    for (int y = top; y < bottom; ++y)
    {
        for (int x = left; x < right; ++x)
        {
            const Rgb pixel = frame.At(x, y);
            count += std::abs(pixel.r - colour.r) <= kTolerance && std::abs(pixel.g - colour.g) <= kTolerance &&
                     std::abs(pixel.b - colour.b) <= kTolerance;
        }
    }
    return count;
}

TEST(BootScreen, PrintsTheLoadingLabelsInTheGameFont)
{
    const Frame& frame = BootFrame(kShownFrame + 5);
    ASSERT_EQ(1136, frame.width);
    // "Loading..." is centred 100 pixels below the middle, one 26-pixel line
    // high; its Thai form is centred in the dialog frame.
    EXPECT_GT(CountColour(frame, 480, 404, 656, 434, kLoadingText), kGlyphPixels);
    EXPECT_EQ(0, CountColour(frame, 380, 380, 480, 460, kLoadingText)) << "left of the label";
    EXPECT_EQ(0, CountColour(frame, 656, 380, 756, 460, kLoadingText)) << "right of the label";
    EXPECT_GT(CountColour(frame, 456, 572, 680, 608, kThaiText), kGlyphPixels);
    EXPECT_EQ(0, CountColour(frame, 380, 540, 440, 640, kThaiText)) << "outside the dialog frame";
}

// The card's alpha eases out from 0 to 1 over the first second of real time.
TEST(BootScreen, TheLogoFadesInOverItsFirstSecond)
{
    for (int index : {5, 15, kShownFrame + 5})
    {
        const double seconds = std::min(1.0, index / kFramesPerSecond);
        const double alpha = std::sin(1.5707963 * seconds);
        const Rgb expected = Mix(kLogoCard, kBackground, alpha);
        const Rgb actual = BootFrame(index).At(568, kCardRow);
        EXPECT_NEAR(expected.r, actual.r, kTolerance) << index;
        EXPECT_NEAR(expected.g, actual.g, kTolerance) << index;
        EXPECT_NEAR(expected.b, actual.b, kTolerance) << index;
    }
}

// After a second's delay the card's scale runs from 1 to 1.05 and back, a
// second each way.
TEST(BootScreen, TheLogoPulsesAfterTheFade)
{
    struct Phase
    {
        int frame;
        double scale;
    };
    const Phase kPhases[] = {{kShownFrame + 15, 1.025}, {kShownFrame + 30, 1.05}};
    for (const Phase& phase : kPhases)
        EXPECT_NEAR(kCardWidth * phase.scale, CardWidth(BootFrame(phase.frame)), 1.5) << phase.frame;
}
// The boot camera shows a half-width of 1.777778 units on every screen:
// its orthographic size becomes that over the aspect ratio, so the card,
// sized for a size of 1, shrinks on screens narrower than 16:9.
TEST(BootScreen, TheCameraShowsTheSameWidthOnEveryScreen)
{
    struct Screen
    {
        const char* size;
        double orthographicSize;
    };
    const Screen kScreens[] = {{"1024x768", 1.3333335}, {"1920x1080", 1.0000001}, {"", 1.0016}};
    for (const Screen& screen : kScreens)
        EXPECT_NEAR(kCardWidth / screen.orthographicSize, CardWidth(BootFrame(kShownFrame, screen.size)), 1.5)
            << screen.size;
}
// The logo's two-second clip calls the boot scene's GoToMenu at its end
// (frame 60): the title replaces the boot screen, its opening curtains
// showing the stage's blue between them two thirds of a second later.
TEST(BootScreen, LeadsOnToTheTitleWhenTheLogoClipEnds)
{
    constexpr Rgb kTitleStage{41, 77, 115};
    const Probe boot{"the boot background at the top left corner", 4, 4, kBackground, kTolerance};
    ExpectProbes(BootFrame(58), &boot, &boot + 1);
    const Probe title{"the title's stage between the curtains", 568, 200, kTitleStage, kTolerance};
    ExpectProbes(BootFrame(80), &title, &title + 1);
}
}  // namespace
