// The title's Play button as the program draws it under a one-frame tap:
// the press frame still at rest (a tween's first step after it is enabled
// measures no time), the release frame showing the first step of the
// pressed colour (the event camera updates after the tweens, so the release
// turns the tween back only after that step), and the button gone from its
// place once the click has slid the title's buttons down; and the button's
// click in the mix from the release frame's mix position on, over the title
// music.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>

#include "Tests/Support/EncodedImages.h"
#include "Tests/Support/SoundFileContents.h"

namespace
{
struct Rgb
{
    double r, g, b;
};

// The common atlas' dialog fill (Tools/UIAtlases/draw-ui-atlases), which
// the button's sliced background shows in its untinted colour.
constexpr Rgb kDialogFill{252, 242, 218};
// A point of the Play button's fill: the button is centred at (568, 470),
// 240 by 72 pixels, and its label covers the middle.
constexpr int kFillX = 470;
constexpr int kFillY = 470;
// The tap: at the Play button once 50 frames ran, so its touch begins in
// frame 51 and ends in frame 52.
constexpr char kTap[] = "568,470@50";
constexpr int kPressFrame = 51;
constexpr int kReleaseFrame = 52;
// The colour tween back would take 0.2 s, six frames of a thirtieth of a
// second; by then the title's buttons have slid a third of the way down.
constexpr int kSlidFrame = kReleaseFrame + 6;
// UIButtonColor's pressed colour and the share of the way to it after one
// step of its linear 0.2 s tween (the real-time clock counts 33 whole ms).
constexpr double kPressedGrey = 0.5;
constexpr double kFirstStep = 0.033 / 0.2;
constexpr double kTolerance = 3.0;
// The run's frames for the sound, and the shell's mix: a headless frame
// mixes a thirtieth of a second, and a sound a frame starts joins the mix
// where the frames before it left it, frame n's at (n - 1) thirtieths.
constexpr int kSoundFrames = 60;
constexpr int kFramesPerSecond = 30;
// Louder than any rounding: the click is heard.
constexpr float kAudible = 0.01f;

Rgb Tinted(const Rgb& colour, double share)
{
    const double tint = 1.0 - share * (1.0 - kPressedGrey);
    return {colour.r * tint, colour.g * tint, colour.b * tint};
}

// The title scene with the tap, the given frame written.
const DecodedPNG& TitleFrame(int index)
{
    static std::map<int, DecodedPNG> frames;
    if (const auto found = frames.find(index); found != frames.end())
        return found->second;
    const std::filesystem::path png =
        std::filesystem::path(::testing::TempDir()) /
        ("pellmora-title-" + std::to_string(getpid()) + "-" + std::to_string(index) + ".png");
    const std::string command = std::string(PELLMORA_EXECUTABLE) + " -level 1_Title -touches " + kTap + " -frames " +
                                std::to_string(index + 1) + " -capture-frame " + std::to_string(index) +
                                " -capture-png " + png.string() + " > /dev/null 2>&1";
    EXPECT_EQ(0, std::system(command.c_str()));
    DecodedPNG read = ReadPNGFile(png.string());
    std::error_code ignored;
    std::filesystem::remove(png, ignored);
    return frames.emplace(index, std::move(read)).first->second;
}

// The title scene's mix, with or without the tap.
WavContents TitleSound(bool tapped)
{
    const std::filesystem::path wav =
        std::filesystem::path(::testing::TempDir()) /
        ("pellmora-title-" + std::to_string(getpid()) + (tapped ? "-tap" : "-quiet") + ".wav");
    const std::string command = std::string(PELLMORA_EXECUTABLE) + " -level 1_Title" +
                                (tapped ? std::string(" -touches ") + kTap : std::string()) + " -frames " +
                                std::to_string(kSoundFrames) + " -capture-wav " + wav.string() + " > /dev/null 2>&1";
    EXPECT_EQ(0, std::system(command.c_str()));
    WavContents read = ReadWav(wav.string());
    std::error_code ignored;
    std::filesystem::remove(wav, ignored);
    return read;
}

Rgb FillOf(const DecodedPNG& frame)
{
    const uint8_t* p =
        &frame.rgba[(static_cast<size_t>(kFillY) * static_cast<size_t>(frame.width) + static_cast<size_t>(kFillX)) * 4];
    return {static_cast<double>(p[0]), static_cast<double>(p[1]), static_cast<double>(p[2])};
}

TEST(TitleButton, AOneFrameTapShowsThePressedColourInTheReleaseFrameAndThenSlidesAway)
{
    const struct
    {
        const char* what;
        int frame;
        Rgb expected;
    } cases[] = {
        {"before the tap", kPressFrame - 1, kDialogFill},
        {"the press frame, the tween begun at its start", kPressFrame, kDialogFill},
        {"the release frame, one step into the pressed colour", kReleaseFrame, Tinted(kDialogFill, kFirstStep)},
    };
    for (const auto& c : cases)
    {
        const DecodedPNG& frame = TitleFrame(c.frame);
        ASSERT_EQ(1136, frame.width) << c.what;
        ASSERT_EQ(640, frame.height) << c.what;
        const Rgb fill = FillOf(frame);
        EXPECT_NEAR(c.expected.r, fill.r, kTolerance) << c.what;
        EXPECT_NEAR(c.expected.g, fill.g, kTolerance) << c.what;
        EXPECT_NEAR(c.expected.b, fill.b, kTolerance) << c.what;
    }
    // The click slides the title's buttons down out of view: once the tween
    // back would be over, the button's place shows the stage, not its fill.
    const Rgb later = FillOf(TitleFrame(kSlidFrame));
    EXPECT_GT(std::abs(later.r - kDialogFill.r) + std::abs(later.g - kDialogFill.g) + std::abs(later.b - kDialogFill.b),
              60.0)
        << "the button has slid away";
}
}  // namespace

TEST(TitleButton, TheClickJoinsTheMixAtTheReleaseFramesMixPosition)
{
    const WavContents tapped = TitleSound(true);
    const WavContents quiet = TitleSound(false);
    ASSERT_GT(tapped.rate, 0);
    ASSERT_EQ(quiet.samples.size(), tapped.samples.size());
    const size_t perFrame = static_cast<size_t>(tapped.rate / kFramesPerSecond);
    const size_t channels = static_cast<size_t>(tapped.channels);
    size_t first = tapped.samples.size();
    float loudest = 0.0f;
    for (size_t i = 0; i < tapped.samples.size(); ++i)
    {
        const float difference = std::abs(tapped.samples[i] - quiet.samples[i]);
        if (difference != 0.0f && first == tapped.samples.size())
            first = i;
        loudest = std::max(loudest, difference);
    }
    // The music alone up to the release frame's mix position, then the click.
    const size_t releasePosition = static_cast<size_t>(kReleaseFrame - 1) * perFrame;
    EXPECT_GE(first / channels, releasePosition);
    EXPECT_LT(first / channels, releasePosition + perFrame);
    EXPECT_GT(loudest, kAudible);
}
