// The toolkit's sampler as the program runs it from the built data, in a
// home of its own: taps check the second option, set the slider to 0.62,
// open the language list and pick Thai. The preferences file then holds
// the choices, the frame shows them, and a second run without taps shows
// them again, restored from the file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>

#include "Tests/Support/EncodedImages.h"

namespace
{
// The second option at (300, 200), the slider 0.62 of the way along at
// (300, 260), the language button at (600, 200) and its list's second item,
// Thai, at (600, 250), all from the top left of the 1136 by 640 screen.
constexpr char kTaps[] = "300,200@10,300,260@20,600,200@30,600,250@60";
constexpr int kCapturedFrame = 100;
constexpr int kTappedFrames = 120;
constexpr int kQuietFrames = 40;
constexpr int kQuietCapture = 30;

struct Rgb
{
    int r, g, b;
};

// What the scene draws there: the bar's fill, 0.62 along the gradient from
// yellow (1, 0.92, 0.016) to green; the bar's dark back past the thumb; a
// checked option's green mark; an unchecked option's box, the dialog
// sprite's light middle.
struct Probe
{
    const char* what;
    int x, y;
    Rgb colour;
};
const Probe kProbes[] = {
    {"the slider's fill", 200, 260, {194, 240, 3}},
    {"the slider's back", 350, 260, {26, 31, 46}},
    {"the second option's mark", 300, 200, {77, 179, 51}},
    {"the first option, unchecked", 200, 200, {255, 250, 238}},
};
constexpr int kTolerance = 4;

class ControlsScene : public ::testing::Test
{
protected:
    ControlsScene()
        : m_Home(std::filesystem::path(::testing::TempDir()) / ("pellmora-controls-" + std::to_string(getpid())))
    {
        std::filesystem::create_directories(m_Home);
    }
    ~ControlsScene() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_Home, ignored);
    }

    DecodedPNG Run(const char* taps, int frames, int capture)
    {
        const std::filesystem::path png = m_Home / "frame.png";
        std::string command = "HOME=" + m_Home.string() + " " + PELLMORA_EXECUTABLE + " -level Controls -frames " +
                              std::to_string(frames) + " -capture-frame " + std::to_string(capture) + " -capture-png " +
                              png.string();
        if (taps != nullptr)
            command += std::string(" -touches ") + taps;
        EXPECT_EQ(0, std::system((command + " > /dev/null 2>&1").c_str()));
        return ReadPNGFile(png.string());
    }

    // The preferences file's entry lines.
    std::set<std::string> Preferences() const
    {
        std::ifstream file(m_Home / ".config" / "pellmora" / "playerprefs");
        std::set<std::string> lines;
        for (std::string line; std::getline(file, line);)
            lines.insert(line);
        return lines;
    }

    static void ExpectProbes(const DecodedPNG& frame, const char* run)
    {
        ASSERT_EQ(1136, frame.width) << run;
        ASSERT_EQ(640, frame.height) << run;
        for (const Probe& p : kProbes)
        {
            const uint8_t* px =
                &frame.rgba[(static_cast<size_t>(p.y) * static_cast<size_t>(frame.width) + static_cast<size_t>(p.x)) *
                            4];
            EXPECT_NEAR(p.colour.r, px[0], kTolerance) << run << ": " << p.what;
            EXPECT_NEAR(p.colour.g, px[1], kTolerance) << run << ": " << p.what;
            EXPECT_NEAR(p.colour.b, px[2], kTolerance) << run << ": " << p.what;
        }
    }

    std::filesystem::path m_Home;
};

TEST_F(ControlsScene, TheTappedChoicesAreShownSavedAndShownAgainAtTheNextStart)
{
    ExpectProbes(Run(kTaps, kTappedFrames, kCapturedFrame), "the tapped run");
    const std::set<std::string> saved = Preferences();
    // Keys and texts are stored with every byte that is not visible ASCII escaped.
    for (const char* line : {"Wisp\\x20State:\\x20Options @ Option2", "Language @ Thai", "Sound f 0.62"})
        EXPECT_EQ(1u, saved.count(line)) << line;

    ExpectProbes(Run(nullptr, kQuietFrames, kQuietCapture), "the next start");
    EXPECT_EQ(saved, Preferences());
}
}  // namespace
