// The entrance's screen elements in the built program: the customer's row
// of mood hearts shows three full hearts (the heart texture's red inside
// each of their rectangles) after three seconds, the shop's hours stand on
// their plate at the top left, sized around them once, and a tap on the row
// logs the customer's mood instead of a walk target.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "Tests/Support/ProgramRuns.h"

namespace
{
using program_runs::ReadRgbaPng;
using program_runs::Rgb;
using program_runs::RgbaFrame;
using program_runs::RunProgramOutput;

// The full heart's fill (Tools/TextureSources/draw-texture-sources), drawn as
// it is under the neutral grey tint.
constexpr Rgb kHeartRed{214, 38, 52};
constexpr int kTolerance = 4;

// The full hearts' rectangles at frame 89 (top-left origin, inclusive): the
// row over the customer where the walk has brought it by then.
struct PixelRect
{
    int x0, y0, x1, y1;
};
constexpr PixelRect kFullHearts[] = {{759, 273, 770, 284}, {777, 273, 788, 284}, {795, 273, 806, 284}};
// The row's fourth and fifth hearts, empty.
constexpr PixelRect kEmptyHearts[] = {{813, 273, 824, 284}, {831, 273, 842, 284}};
// The hours plate's fill (drawn with the texture's alpha over the ceiling)
// at two points above and below the text, inside the plate its script sized
// around the hours (x 6 to 216, y 4 to 36), and the text's box on it.
constexpr Rgb kPlateFill{236, 224, 198};
constexpr int kPlateTolerance = 8;
constexpr struct
{
    int x, y;
} kPlateFillPoints[] = {{100, 11}, {100, 28}};
constexpr PixelRect kHoursText{16, 12, 205, 28};
// Enough dark pixels to be the hours' glyphs.
constexpr int kGlyphPixels = 200;
// Where the row is at frame 40, when the tap lands.
constexpr char kTapOnHearts[] = "609,282@40";

std::string RunEntrance(const std::string& arguments)
{
    return RunProgramOutput(PELLMORA_EXECUTABLE, "-level Entrance " + arguments);
}

RgbaFrame CaptureFrame(int index)
{
    const std::filesystem::path png =
        std::filesystem::path(::testing::TempDir()) / ("pellmora-hearts-" + std::to_string(getpid()) + ".png");
    RunEntrance("-frames " + std::to_string(index + 1) + " -capture-frame " + std::to_string(index) + " -capture-png " +
                png.string());
    RgbaFrame frame = ReadRgbaPng(png.string());
    std::error_code ignored;
    std::filesystem::remove(png, ignored);
    return frame;
}

bool IsHeartRed(const Rgb& p)
{
    return std::abs(p.r - kHeartRed.r) <= kTolerance && std::abs(p.g - kHeartRed.g) <= kTolerance &&
           std::abs(p.b - kHeartRed.b) <= kTolerance;
}

int CountHeartRed(const RgbaFrame& frame, const PixelRect& rect)
{
    int count = 0;
    for (int y = rect.y0; y <= rect.y1; ++y)
        for (int x = rect.x0; x <= rect.x1; ++x)
            count += IsHeartRed(frame.At(x, y)) ? 1 : 0;
    return count;
}

// The frame both picture tests read.
const RgbaFrame& ShownFrame()
{
    static const RgbaFrame frame = CaptureFrame(89);
    return frame;
}

TEST(MoodHeartsProcess, TheCustomersRowShowsThreeFullHeartsAndTwoEmptyOnes)
{
    const RgbaFrame& frame = ShownFrame();
    ASSERT_EQ(1136, frame.width);
    ASSERT_EQ(640, frame.height);
    // A heart's middle is its fill; most of its square is.
    for (const PixelRect& heart : kFullHearts)
    {
        SCOPED_TRACE(heart.x0);
        EXPECT_TRUE(IsHeartRed(frame.At((heart.x0 + heart.x1) / 2, (heart.y0 + heart.y1) / 2)));
        EXPECT_GT(CountHeartRed(frame, heart), (heart.x1 - heart.x0 + 1) * (heart.y1 - heart.y0 + 1) / 2);
    }
    for (const PixelRect& heart : kEmptyHearts)
    {
        SCOPED_TRACE(heart.x0);
        EXPECT_EQ(0, CountHeartRed(frame, heart));
    }
}

TEST(MoodHeartsProcess, TheShopsHoursStandOnTheirPlateAtTheTopLeft)
{
    const RgbaFrame& frame = ShownFrame();
    ASSERT_EQ(1136, frame.width);
    for (const auto& point : kPlateFillPoints)
    {
        const Rgb p = frame.At(point.x, point.y);
        EXPECT_NEAR(kPlateFill.r, p.r, kPlateTolerance) << point.x << "," << point.y;
        EXPECT_NEAR(kPlateFill.g, p.g, kPlateTolerance) << point.x << "," << point.y;
        EXPECT_NEAR(kPlateFill.b, p.b, kPlateTolerance) << point.x << "," << point.y;
    }
    int dark = 0;
    for (int y = kHoursText.y0; y <= kHoursText.y1; ++y)
        for (int x = kHoursText.x0; x <= kHoursText.x1; ++x)
        {
            const Rgb p = frame.At(x, y);
            dark += p.r + p.g + p.b < 3 * 140 ? 1 : 0;
        }
    EXPECT_GT(dark, kGlyphPixels);
}

TEST(MoodHeartsProcess, ATapOnTheHeartsLogsTheMoodAndNoWalkTargetAfterThePlateWasSized)
{
    const std::string output = RunEntrance(std::string("-frames 60 -touches ") + kTapOnHearts);
    EXPECT_NE(std::string::npos, output.find("Mood: Customer 3/5\n")) << output;
    // The plate was sized around the hours once, when the scene started.
    const std::string plate = "Shop hours plate: 210 x 32 px at size 14\n";
    const size_t sized = output.find(plate);
    EXPECT_NE(std::string::npos, sized) << output;
    EXPECT_EQ(std::string::npos, output.find(plate, sized + 1)) << output;
    EXPECT_EQ(std::string::npos, output.find("Walk target: ")) << output;
}
}  // namespace
