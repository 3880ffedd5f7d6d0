// pellmora run as a process: its exit status and the lines it prints for
// data folders that start, and for ones that do not.
#include <gtest/gtest.h>

#include <png.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Classes/Shell/App/FramePng.h"
#include "Classes/Shell/App/TestFrame.h"
#include "Platform/Host/ProcessorCount.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/GI/Enlighten/EnlightenRuntimeManager.h"
#include "Tests/Support/ProgramRuns.h"
#include "Tests/Support/SoundFileContents.h"
#include "Tests/Support/StartupTestSupport.h"

namespace
{
struct ProcessResult
{
    int status;
    std::string output;
};

// Standard output alone; `arguments` may redirect standard error.
ProcessResult RunPellmoraWithoutStandardError(const std::string& arguments, const std::string& environment = "")
{
    const std::string command = environment + " " + std::string(PELLMORA_EXECUTABLE) + " " + arguments;
    FILE* pipe = popen(command.c_str(), "r");
    ProcessResult result{-1, std::string()};
    if (pipe == nullptr)
        return result;
    char buffer[4096];
    for (size_t read; (read = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0;)
        result.output.append(buffer, read);
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// Standard output and standard error together; `environment` prefixes the
// command with variable settings.
ProcessResult RunPellmora(const std::string& arguments, const std::string& environment = "")
{
    return RunPellmoraWithoutStandardError(arguments + " 2>&1", environment);
}

struct SeparateStreamsResult
{
    int status;
    std::string output;
    std::string errors;
};

// Standard output and standard error apart, for the lines the shell puts on
// standard error.
SeparateStreamsResult RunPellmoraApart(const std::string& arguments, const std::string& environment = "")
{
    // Beside the test's folders, which the run may be given.
    const std::filesystem::path errorsFile =
        std::filesystem::path(::testing::TempDir()) / ("pellmora-shell-stderr-" + std::to_string(getpid()));
    const ProcessResult run = RunPellmoraWithoutStandardError(arguments + " 2>" + errorsFile.string(), environment);
    std::ifstream errors(errorsFile);
    SeparateStreamsResult result{run.status, run.output,
                                 std::string(std::istreambuf_iterator<char>(errors), std::istreambuf_iterator<char>())};
    std::error_code ignored;
    std::filesystem::remove(errorsFile, ignored);
    return result;
}

// A bundle folder whose "Data" holds the data folder built from the content.
std::string MakeBundle(MainDataContent content) { return MakeBundleFolder(content, BundleData::kEveryFile); }

struct PngImage
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // top row first
};

PngImage ReadPng(const std::string& path)
{
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    PngImage result;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return result;
    image.format = PNG_FORMAT_RGBA;
    result.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, result.rgba.data(), 0, nullptr))
        return PngImage();
    result.width = static_cast<int>(image.width);
    result.height = static_cast<int>(image.height);
    return result;
}

// The mean of red + green + blue over the 5 x 5 pixels about a point, so
// that the floor boards' seams do not decide.
int MeanBrightness(const PngImage& image, int x, int y)
{
    int sum = 0;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
        {
            const uint8_t* p = &image.rgba[(static_cast<size_t>(y + dy) * image.width + x + dx) * 4];
            sum += p[0] + p[1] + p[2];
        }
    return sum / 25;
}

// An X window dump as xwd writes it (a big-endian header, then a colour map,
// then the rows, top first): a 24-bit true-colour Z pixmap, four bytes a
// pixel, read into opaque RGBA; an empty image for anything else.
PngImage ReadWindowDump(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    enum Field
    {
        kHeaderSize = 0,
        kPixmapFormat = 2,
        kWidth = 4,
        kHeight = 5,
        kByteOrder = 7,
        kBitsPerPixel = 11,
        kBytesPerLine = 12,
        kRedMask = 14,
        kGreenMask = 15,
        kBlueMask = 16,
        kColourCount = 19,
        kFieldCount = 25,
    };
    constexpr uint32_t kZPixmap = 2;
    constexpr size_t kColourEntrySize = 12;
    if (bytes.size() < kFieldCount * 4)
        return PngImage();
    const auto field = [&bytes](int index) {
        const uint8_t* at = &bytes[static_cast<size_t>(index) * 4];
        return uint32_t{at[0]} << 24 | uint32_t{at[1]} << 16 | uint32_t{at[2]} << 8 | uint32_t{at[3]};
    };
    const size_t width = field(kWidth);
    const size_t height = field(kHeight);
    const size_t stride = field(kBytesPerLine);
    const size_t pixels = size_t{field(kHeaderSize)} + size_t{field(kColourCount)} * kColourEntrySize;
    if (field(kPixmapFormat) != kZPixmap || field(kBitsPerPixel) != 32 || field(kRedMask) != 0xFF0000u ||
        field(kGreenMask) != 0xFF00u || field(kBlueMask) != 0xFFu || stride < width * 4 ||
        bytes.size() < pixels + stride * height)
        return PngImage();
    const bool mostSignificantFirst = field(kByteOrder) != 0;
    PngImage image;
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    image.rgba.reserve(width * height * 4);
    for (size_t row = 0; row < height; ++row)
        for (size_t column = 0; column < width; ++column)
        {
            const uint8_t* pixel = &bytes[pixels + row * stride + column * 4];
            // The pixel's bytes from least significant up: blue, green, red, unused.
            const uint8_t blue = mostSignificantFirst ? pixel[3] : pixel[0];
            const uint8_t green = mostSignificantFirst ? pixel[2] : pixel[1];
            const uint8_t red = mostSignificantFirst ? pixel[1] : pixel[2];
            image.rgba.insert(image.rgba.end(), {red, green, blue, 255});
        }
    return image;
}

std::string MakeBundleWithoutData()
{
    const std::filesystem::path bundle = std::filesystem::path(MakeEmptyDataFolder()) / "bundle";
    std::filesystem::create_directories(bundle / "Data");
    return bundle.string();
}

// A bundle built once per process for the runs that only read it; a test
// folder goes with its test, so it moves to a folder of its own.
class SharedBundle
{
public:
    explicit SharedBundle(MainDataContent content)
        : m_Folder("pellmora-shell-bundle-" + std::to_string(static_cast<int>(content)))
    {
        std::filesystem::remove(m_Folder.Path());
        std::filesystem::rename(MakeBundle(content), m_Folder.Path());
    }
    std::string Path() const { return m_Folder.Path().string(); }

private:
    ProcessFolder m_Folder;
};

std::string CompleteBundle()
{
    static const SharedBundle bundle(MainDataContent::kComplete);
    return bundle.Path();
}

// The complete bundle without the boot screen's cameras and the clip that
// leads on to the title, for runs whose frames must hold only what their
// command lines draw.
std::string BundleWithoutCameras()
{
    static const SharedBundle bundle(MainDataContent::kWithoutCameras);
    return bundle.Path();
}

// One run answers the checks of several tests: each is made once per
// process, the first time a test asks for it.
struct CapturedRun
{
    ProcessResult run;
    PngImage image;
};

// A run of a bundle (the one without cameras unless another is given) that
// writes a frame, and the frame it wrote.
CapturedRun RunAndCapture(const std::string& arguments, const std::string& bundle = BundleWithoutCameras())
{
    const std::string png = (std::filesystem::path(MakeEmptyDataFolder()) / "frame.png").string();
    CapturedRun result;
    result.run = RunPellmora("-bundle " + bundle + " " + arguments + " -capture-png " + png);
    result.image = ReadPng(png);
    return result;
}

// The README's capture: three frames cleared to a colour, frame 2 written.
const CapturedRun& ClearedFrameRun()
{
    static const CapturedRun captured = RunAndCapture("-frames 3 -clear-color 0.2,0.4,0.6 -capture-frame 2");
    return captured;
}

// The test frame as a headless run writes it, on a screen the window's size.
const CapturedRun& HeadlessTestFrameRun()
{
    static const CapturedRun captured = RunAndCapture("-frames 3 -test-frame -capture-frame 2");
    return captured;
}

// The environment that runs a script of this folder under a virtual X
// server, with the leak reports SDL's own allocations make suppressed.
std::string UnderVirtualScreen(const char* script)
{
    return "LSAN_OPTIONS=suppressions=" + std::string(SHELL_TEST_FOLDER) +
           "/SDLLeaks.supp timeout 120 " MOXEL_VIRTUAL_SCREEN " " + std::string(SHELL_TEST_FOLDER) + "/" + script;
}

// The mix, not the picture, is what the capture runs are for: they draw on
// the null device (-batchmode), which mixes as a shown run does and spends
// no time rasterising frames.
// The game asks for 30 frames a second: each frame-timer frame is two
// refreshes of the 60 Hz grid, 1600 sample frames at the kit's 48000 Hz.
constexpr size_t kSampleFramesPerGameFrame = 1600;

TEST(ShellAudioCapture, ARunHoldsTheMixOfEveryFrameItRan)
{
    const std::string wav = (std::filesystem::path(MakeEmptyDataFolder()) / "mix.wav").string();
    const ProcessResult run =
        RunPellmora("-bundle " + CompleteBundle() + " -batchmode -frames 120 -capture-wav " + wav);
    ASSERT_EQ(0, run.status) << run.output;
    EXPECT_FALSE(std::filesystem::exists(wav + ".part"));
    const WavContents mix = ReadWav(wav);
    EXPECT_EQ(48000, mix.rate);
    ASSERT_EQ(2, mix.channels);
    EXPECT_EQ(120 * kSampleFramesPerGameFrame, mix.samples.size() / 2);
    // The title music, kept from the boot scene, plays from the first frame on.
    const auto firstFrameEnd = mix.samples.begin() + 2 * kSampleFramesPerGameFrame;
    EXPECT_NE(0, std::count_if(mix.samples.begin(), firstFrameEnd, [](float sample) { return sample != 0.0f; }));
}

double RootMeanSquare(const std::vector<float>& samples, size_t first, size_t count)
{
    double sum = 0.0;
    for (size_t i = first; i < first + count && i < samples.size(); ++i)
        sum += static_cast<double>(samples[i]) * samples[i];
    return count == 0 ? 0.0 : std::sqrt(sum / static_cast<double>(count));
}

// The kit mixes in blocks of this many frames.
constexpr size_t kKitBlockFrames = 1024;
// A tap delivered after frame 3 is seen beginning in the frame after and
// ending in the next: the bell rings, and the clerk serves, in frame 4.
constexpr size_t kServingFrame = 4;

// The counter scene as the README's bell run plays it: the entrance's title
// music, kept into the counter, is heard at its source's volume (0.5) and
// distance (2 of a minimum distance of 1: half), and the bell, within its
// minimum distance, at its clip's own level from the serving frame on.
TEST(ShellAudioCapture, TheTitleMusicAndTheBellAreHeardAtTheirLevels)
{
    const std::filesystem::path folder = MakeEmptyDataFolder();
    const std::string rung = (folder / "bell.wav").string();
    const std::string quiet = (folder / "quiet.wav").string();
    const std::string common =
        "-bundle " + CompleteBundle() + " -level ServiceBell -batchmode -frames 240 -capture-wav ";
    const ProcessResult rungRun = RunPellmora(common + rung + " -touches 568,320@3");
    const ProcessResult quietRun = RunPellmora(common + quiet);
    ASSERT_EQ(0, rungRun.status) << rungRun.output;
    ASSERT_EQ(0, quietRun.status) << quietRun.output;
    EXPECT_NE(std::string::npos, rungRun.output.find("Clerk serves counter 2")) << rungRun.output;
    const WavContents withBell = ReadWav(rung);
    const WavContents withoutBell = ReadWav(quiet);
    ASSERT_EQ(2, withBell.channels);
    ASSERT_EQ(withBell.samples.size(), withoutBell.samples.size());

    const WavContents music = ReadWav(std::string(MOXEL_CONTENT_FOLDER) + "/Sounds/TitleMusic.ogg");
    ASSERT_GT(music.Frames(), 0u);
    // Whole loops of the music from frame 30 on, long after the counter replaced the entrance.
    const double loopSeconds = static_cast<double>(music.Frames()) / music.rate;
    const double windowSeconds = std::max(1.0, std::floor(4.0 / loopSeconds)) * loopSeconds;
    const size_t windowFrames = static_cast<size_t>(windowSeconds * withBell.rate);
    const double heard = RootMeanSquare(withoutBell.samples, 30 * kSampleFramesPerGameFrame * 2, windowFrames * 2);
    const double source = RootMeanSquare(music.samples, 0, music.samples.size());
    EXPECT_NEAR(0.25, heard / source, 0.025) << heard << " of " << source;

    size_t onset = withBell.Frames();
    for (size_t frame = 0; frame < withBell.Frames() && onset == withBell.Frames(); ++frame)
        if (withBell.samples[frame * 2] != withoutBell.samples[frame * 2])
            onset = frame;
    EXPECT_GE(onset, kServingFrame * kSampleFramesPerGameFrame);
    EXPECT_LT(onset, kServingFrame * kSampleFramesPerGameFrame + kKitBlockFrames);

    const WavContents bell = ReadWav(std::string(MOXEL_CONTENT_FOLDER) + "/Sounds/Bell.wav");
    ASSERT_EQ(1, bell.channels);
    std::vector<float> difference(withBell.samples.size());
    for (size_t i = 0; i < difference.size(); ++i)
        difference[i] = withBell.samples[i] - withoutBell.samples[i];
    const size_t bellFrames = std::min<size_t>(bell.Frames() * withBell.rate / bell.rate, withBell.Frames() - onset);
    const double bellHeard = RootMeanSquare(difference, onset * 2, bellFrames * 2);
    EXPECT_NEAR(1.0, bellHeard / RootMeanSquare(bell.samples, 0, bell.samples.size()), 0.1);
}

// How much of `reference` the mix holds over a window: the projection of
// one on the other. A sound that does not follow the reference (the bell
// beside the music) adds little; a gain on the reference shows as itself.
double ShareOf(const std::vector<float>& mix, const std::vector<float>& reference, size_t first, size_t count)
{
    double along = 0.0, power = 0.0;
    for (size_t i = first; i < first + count && i < mix.size() && i < reference.size(); ++i)
    {
        along += static_cast<double>(mix[i]) * reference[i];
        power += static_cast<double>(reference[i]) * reference[i];
    }
    return power == 0.0 ? 0.0 : along / power;
}

// The game's mixer takes the music into its Music group and the bell into
// Effects, whose send keys the "Duck Volume" on Music: while the bell rings
// the music steps back, and once the bell has faded it is whole again.
TEST(ShellAudioCapture, TheMusicIsDuckedWhileTheBellSounds)
{
    const std::filesystem::path folder = MakeEmptyDataFolder();
    const std::string rung = (folder / "mix.wav").string();
    const std::string quiet = (folder / "quiet.wav").string();
    const std::string common =
        "-bundle " + CompleteBundle() + " -level ServiceBell -batchmode -frames 300 -capture-wav ";
    const ProcessResult rungRun = RunPellmora(common + rung + " -touches 568,320@3");
    const ProcessResult quietRun = RunPellmora(common + quiet);
    ASSERT_EQ(0, rungRun.status) << rungRun.output;
    ASSERT_EQ(0, quietRun.status) << quietRun.output;
    const WavContents withBell = ReadWav(rung);
    const WavContents withoutBell = ReadWav(quiet);
    ASSERT_EQ(withBell.samples.size(), withoutBell.samples.size());
    const size_t onset = kServingFrame * kSampleFramesPerGameFrame;
    EXPECT_DOUBLE_EQ(1.0, ShareOf(withBell.samples, withoutBell.samples, 0, onset * 2)) << "the same until the bell";
    const size_t window = withBell.rate / 4;
    const double ducked = ShareOf(withBell.samples, withoutBell.samples, (onset + kKitBlockFrames) * 2, window * 2);
    EXPECT_LT(ducked, 0.85) << "the music while the bell sounds";
    EXPECT_GT(ducked, 0.1) << "stepped back, not silenced";
    // Five seconds in: long after the bell, before the fixture's snapshot transition.
    const size_t late = 5 * static_cast<size_t>(withBell.rate);
    EXPECT_NEAR(1.0, ShareOf(withBell.samples, withoutBell.samples, late * 2, window * 2), 0.05)
        << "the music after the bell has faded";
}

// The title music loops every four seconds (192000 frames at the output
// rate), so the mix four seconds earlier is the music at its full level.
constexpr size_t kMusicLoopFrames = 192000;

// The counter's fixture script moves the mixer to "Paused" from frame 200
// on, over a quarter of a second of game time: the music falls through
// levels in between to the snapshot's -12 dB and stays there. How many
// sample frames the game's quarter second spans follows the machine's frame
// times, so the ramp is found, not placed.
TEST(ShellAudioCapture, TheFixturesSnapshotTransitionRampsTheMusicDown)
{
    const std::string wav = (std::filesystem::path(MakeEmptyDataFolder()) / "ramp.wav").string();
    const ProcessResult run =
        RunPellmora("-bundle " + CompleteBundle() + " -level ServiceBell -batchmode -frames 300 -capture-wav " + wav);
    ASSERT_EQ(0, run.status) << run.output;
    const WavContents mix = ReadWav(wav);
    ASSERT_EQ(300 * kSampleFramesPerGameFrame, mix.Frames());
    std::vector<float> earlier(mix.samples.size(), 0.0f);
    std::copy(mix.samples.begin(), mix.samples.end() - kMusicLoopFrames * 2, earlier.begin() + kMusicLoopFrames * 2);
    const size_t window = static_cast<size_t>(mix.rate) / 20;
    const size_t first = static_cast<size_t>(mix.rate) * 11 / 2;
    const double paused = std::pow(10.0, -12.0 / 20.0);
    std::vector<double> shares;
    for (size_t start = first; start + window <= mix.Frames(); start += window)
        shares.push_back(ShareOf(mix.samples, earlier, start * 2, window * 2));
    ASSERT_FALSE(shares.empty());
    EXPECT_NEAR(1.0, shares.front(), 0.02) << "before the transition";
    EXPECT_NEAR(paused, shares.back(), 0.02) << "the snapshot's level once the transition is over";
    size_t between = 0;
    for (const double share : shares)
    {
        EXPECT_GT(share, paused - 0.02);
        EXPECT_LT(share, 1.02);
        between += share > paused + 0.05 && share < 0.9 ? 1 : 0;
    }
    EXPECT_GE(between, 2u) << "a ramp through several windows, not a jump";
}

// The effects scene's sounds, each alone in its stretch of the run: where
// the left channel first passes 0.01 between two times, in frames.
size_t OnsetBetween(const WavContents& mix, double from, double to)
{
    const size_t last = std::min(mix.Frames(), static_cast<size_t>(to * mix.rate));
    for (size_t frame = static_cast<size_t>(from * mix.rate); frame < last; ++frame)
        if (std::fabs(mix.samples[frame * 2]) > 0.01f)
            return frame;
    return mix.Frames();
}

// The left channel's level over `frames` from `first`, after a high-pass
// biquad (Butterworth) at `cutoff` Hz when one is given.
double LeftLevel(const WavContents& mix, size_t first, size_t frames, double cutoff = 0.0)
{
    double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
    if (cutoff > 0.0)
    {
        const double w0 = 2.0 * M_PI * cutoff / mix.rate;
        const double alpha = std::sin(w0) / (2.0 * M_SQRT1_2);
        const double a0 = 1.0 + alpha;
        b0 = b2 = (1.0 + std::cos(w0)) / 2.0 / a0;
        b1 = -(1.0 + std::cos(w0)) / a0;
        a1 = -2.0 * std::cos(w0) / a0;
        a2 = (1.0 - alpha) / a0;
    }
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0, sum = 0.0;
    const size_t last = std::min(mix.Frames(), first + frames);
    for (size_t frame = first; frame < last; ++frame)
    {
        const double x = mix.samples[frame * 2];
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        sum += y * y;
    }
    return last > first ? std::sqrt(sum / static_cast<double>(last - first)) : 0.0;
}

// The effects scene plays, one after another: a page turn dry (from frame 3)
// and behind a 1 kHz low-pass (33), a cash register dry (63) and through
// the script filter that halves it (123), and a click with a 500 ms echo
// (183), in a room's reverb around the listener; the title music kept from
// the entrance is silenced as the scene loads. The reverb is sent from each
// voice before its filters, so the filtered sounds keep some of their dry
// room sound.
TEST(ShellAudioCapture, TheEffectsSceneIsHeardThroughItsFiltersAndRoom)
{
    const std::string wav = (std::filesystem::path(MakeEmptyDataFolder()) / "effects.wav").string();
    const ProcessResult run =
        RunPellmora("-bundle " + CompleteBundle() + " -level AudioEffects -batchmode -frames 300 -capture-wav " + wav);
    ASSERT_EQ(0, run.status) << run.output;
    const WavContents mix = ReadWav(wav);
    ASSERT_EQ(2, mix.channels);
    ASSERT_EQ(300 * kSampleFramesPerGameFrame, mix.Frames());
    const size_t second = static_cast<size_t>(mix.rate);
    const size_t pageDry = OnsetBetween(mix, 0.0, 0.9);
    const size_t pageMuffled = OnsetBetween(mix, 0.9, 1.9);
    const size_t registerDry = OnsetBetween(mix, 1.9, 3.9);
    const size_t registerHalved = OnsetBetween(mix, 3.9, 5.9);
    const size_t click = OnsetBetween(mix, 5.9, 6.4);
    ASSERT_LT(click, mix.Frames()) << "every sound is heard in its stretch";
    EXPECT_LT(LeftLevel(mix, 0, pageDry), 0.01) << "no music before the first sound";

    const size_t page = second * 45 / 100;
    const double highDry = LeftLevel(mix, pageDry, page, 5000.0);
    const double highMuffled = LeftLevel(mix, pageMuffled, page, 5000.0);
    EXPECT_GT(highDry, 0.01);
    EXPECT_LT(highMuffled, 0.25 * highDry) << "the low-pass takes the page's sound above 5 kHz";
    EXPECT_GT(LeftLevel(mix, pageMuffled, page), 0.5 * LeftLevel(mix, pageDry, page)) << "and keeps its body";

    const size_t window = second / 20;
    const size_t stopped = pageDry + second / 2;
    const double tail = LeftLevel(mix, stopped, window);
    EXPECT_GT(tail, 0.005) << "the room rings on after the page has stopped";
    EXPECT_LT(LeftLevel(mix, stopped + window * 2, window), tail / 2.0) << "and dies away";

    const size_t registerLength = second * 9 / 10;
    EXPECT_NEAR(0.5, LeftLevel(mix, registerHalved, registerLength) / LeftLevel(mix, registerDry, registerLength),
                0.05);

    const double clickLevel = LeftLevel(mix, click, window);
    EXPECT_GT(LeftLevel(mix, click + second / 2, window), 0.8 * clickLevel) << "the echo 500 ms on";
    EXPECT_LT(LeftLevel(mix, click + second / 4, window), 0.05 * clickLevel) << "and silence between";
}

TEST(ShellAudioCapture, AWindowedRunsDeviceGetsTheSamplesTheCaptureHolds)
{
    const std::filesystem::path folder = MakeEmptyDataFolder();
    const std::string device = (folder / "device.raw").string();
    const std::string wav = (folder / "mix.wav").string();
    const ProcessResult run =
        RunPellmora(CompleteBundle() + " " + device + " " + wav, UnderVirtualScreen("WindowedAudio.sh"));
    ASSERT_EQ(0, run.status) << run.output;
    const WavContents mix = ReadWav(wav);
    ASSERT_EQ(2, mix.channels) << run.output;
    std::ifstream raw(device, std::ios::binary);
    std::vector<float> played;
    for (float sample; raw.read(reinterpret_cast<char*>(&sample), sizeof(sample));)
        played.push_back(sample);
    ASSERT_FALSE(played.empty());
    ASSERT_GE(played.size(), mix.samples.size());
    EXPECT_TRUE(std::equal(mix.samples.begin(), mix.samples.end(), played.begin()));
}

// A plain run of the game's data into the entrance, whose scripts log, and
// one of the README's plain run that asks for the GL extension list.
const ProcessResult& PlainGameRun()
{
    static const ProcessResult run = RunPellmora("-bundle " + CompleteBundle() + " -level Entrance -frames 120");
    return run;
}

const ProcessResult& ExtensionListRun()
{
    static const ProcessResult run = RunPellmora("-bundle " + CompleteBundle(), "PELLMORA_LOG_GL_EXTENSIONS=1");
    return run;
}

// The built bundle's data run into the entrance, with the social SDK
// answering from its fixture and the ad networks from the content's ad
// folder.
const ProcessResult& LocalServicesRun()
{
    static const ProcessResult run = RunPellmora(
        "-level Entrance -frames 120", "PELLMORA_LOCAL_SERVICES=1 PELLMORA_AD_FOLDER=" MOXEL_CONTENT_FOLDER "/Ads");
    return run;
}

// The line after the context's level, where the capability lines put the
// extension list; empty when the next line is not a list of GL names.
std::string ExtensionListLine(const std::string& output)
{
    const size_t level = output.find("GLES:     ");
    if (level == std::string::npos)
        return std::string();
    const size_t start = output.find('\n', level) + 1;
    const size_t end = output.find('\n', start);
    const std::string line = output.substr(start, end - start);
    return line.rfind("GL_", 0) == 0 ? line : std::string();
}

// How often the fragment stands in the output, without overlaps.
int CountInShellOutput(const std::string& output, const std::string& fragment)
{
    int count = 0;
    for (size_t at = output.find(fragment); at != std::string::npos; at = output.find(fragment, at + fragment.size()))
        ++count;
    return count;
}

constexpr int kUsageStatus = 2;

struct RefusedCommandLine
{
    const char* arguments;
    // The one line on standard error, without its line feed.
    const char* refusal;
};

// Each stops the run before the engine starts; the value is named as given.
const RefusedCommandLine kRefusedCommandLines[] = {
    {"-bogus-switch", "'-bogus-switch' is no switch of pellmora (-help lists them)"},
    {"stray", "'stray' is no switch of pellmora (-help lists them)"},
    {"-window yes", "-window takes no value, not 'yes'"},
    {"-frames", "-frames needs <count> after it"},
    {"-frames -5", "-frames needs a count of 0 or more, not '-5'"},
    {"-frames many", "-frames needs a count of 0 or more, not 'many'"},
    {"-touches garbage",
     "-touches needs <x>,<y>@<frame>,... (taps) or <x>,<y>><x2>,<y2>@<frame>+<frames> (drags) on the 1136x640 screen, "
     "not 'garbage'"},
    // The points are measured on the screen the run asks for.
    {"-screen-size 64x48 -touches 568,600@1",
     "-touches needs <x>,<y>@<frame>,... (taps) or <x>,<y>><x2>,<y2>@<frame>+<frames> (drags) on the 64x48 screen, not "
     "'568,600@1'"},
    {"-host-events resign@2,bogus@1",
     "-host-events needs <event>@<frame>,... of activate, resign, background, foreground, memory and terminate, "
     "not 'resign@2,bogus@1'"},
    {"-capture-frame x", "-capture-frame needs a frame number of 0 or more, or several joined by commas, not 'x'"},
    {"-capture-frame -4", "-capture-frame needs a frame number of 0 or more, or several joined by commas, not '-4'"},
    {"-capture-frame +4", "-capture-frame needs a frame number of 0 or more, or several joined by commas, not '+4'"},
    {"-capture-frame 300,x",
     "-capture-frame needs a frame number of 0 or more, or several joined by commas, not '300,x'"},
    {"-capture-frame 300,1200 -capture-png day.png",
     "-capture-png needs a file name with one %d for the frames of -capture-frame, not 'day.png'"},
    {"-capture-png day-%d-%d.png", "-capture-png needs a file name with at most one %d, not 'day-%d-%d.png'"},
    {"-touches-file /nonexistent-folder/day.touches",
     "-touches-file needs a file of <x>,<y>@<frame> lines on the 1136x640 screen (it cannot be read as a file of at "
     "most 4194304 bytes), not '/nonexistent-folder/day.touches'"},
    {"-record-touches -day.touches", "-record-touches needs a file name, not '-day.touches'"},
    {"-frames +3", "-frames needs a count of 0 or more, not '+3'"},
    {"-clear-color red", "-clear-color needs r,g,b or r,g,b,a from 0 to 1, not 'red'"},
    {"-clear-color 0.1,2,0.3", "-clear-color needs r,g,b or r,g,b,a from 0 to 1, not '0.1,2,0.3'"},
    {"-screen-size 64", "-screen-size needs WxH from 1 to 16384, not '64'"},
    {"-render-size 0x9", "-render-size needs WxH from 1 to 16384, not '0x9'"},
    {"-screen-size +64x48", "-screen-size needs WxH from 1 to 16384, not '+64x48'"},
    {"-render-size 64x+48", "-render-size needs WxH from 1 to 16384, not '64x+48'"},
    {"-screen-size 64x0048x", "-screen-size needs WxH from 1 to 16384, not '64x0048x'"},
    {"-msaa 8", "-msaa needs 0 to 4 samples, not '8'"},
    {"-virtual-displays 640x480,7", "-virtual-displays needs WxH[,WxH...] from 1 to 16384, not '640x480,7'"},
    {"-gles-level 6", "-gles-level needs a level from 1 to 5, not '6'"},
    {"-system-version nine", "-system-version needs a version <x.y>, not 'nine'"},
    {"-bundle /nonexistent-folder", "-bundle needs an existing folder, not '/nonexistent-folder'"},
    {"-capture-png -frame.png", "-capture-png needs a file name, not '-frame.png'"},
    {"-capture-wav -mix.wav", "-capture-wav needs a file name, not '-mix.wav'"},
    {"-capture-wav", "-capture-wav needs <file> after it"},
    {"-random-seed seven", "-random-seed needs a seed from 0 to 4294967295, not 'seven'"},
    {"-random-seed 4294967296", "-random-seed needs a seed from 0 to 4294967295, not '4294967296'"},
    {"-random-seed +7", "-random-seed needs a seed from 0 to 4294967295, not '+7'"},
    {"-random-seed -7", "-random-seed needs a seed from 0 to 4294967295, not '-7'"},
    {"-pref SelectedLevel", "-pref needs <key>=<integer>, not 'SelectedLevel'"},
    {"-pref =2", "-pref needs <key>=<integer>, not '=2'"},
    {"-pref SelectedLevel=two", "-pref needs <key>=<integer>, not 'SelectedLevel=two'"},
    {"-pref SelectedLevel=", "-pref needs <key>=<integer>, not 'SelectedLevel='"},
    {"-pref SelectedLevel=2147483648", "-pref needs <key>=<integer>, not 'SelectedLevel=2147483648'"},
    {"-pref SelectedLevel=2.5", "-pref needs <key>=<integer>, not 'SelectedLevel=2.5'"},
    {"-net-server 70000", "-net-server needs <port>[,<max connections>] (port 0 to 65535), not '70000'"},
    {"-net-server 25000,0", "-net-server needs <port>[,<max connections>] (port 0 to 65535), not '25000,0'"},
    {"-net-connect 127.0.0.1", "-net-connect needs <host>:<port> (a password comes from PELLMORA_NET_PASSWORD), not "
                               "'127.0.0.1'"},
    // A password on the command line would show in every user's process list.
    {"-net-connect 127.0.0.1:25000,secret", "-net-connect needs <host>:<port> (a password comes from "
                                            "PELLMORA_NET_PASSWORD), not '127.0.0.1:25000,secret'"},
    {"-net-connect 127.0.0.1:0", "-net-connect needs <host>:<port> (a password comes from PELLMORA_NET_PASSWORD), not "
                                 "'127.0.0.1:0'"},
    {"-net-debug 3", "-net-debug needs a level from 0 to 2, not '3'"},
    {"-net-server 25000 -net-connect 127.0.0.1:25000",
     "-net-server needs to be left out when -net-connect is given, not '25000'"},
    {"-master-server 127.0.0.1", "-master-server needs <host>:<port>, not '127.0.0.1'"},
    {"-net-server 25000 -register-host Pellmora,Store",
     "-register-host needs <game type>,<game name>,<comment>, not 'Pellmora,Store'"},
    {"-register-host Pellmora,Store,", "-register-host needs to be given with -net-server, not 'Pellmora,Store,'"},
    {"-connection-test maybe", "-connection-test needs nat or public, then ,<host>:<port> of the tester if not the "
                               "default, not 'maybe'"},
    {"-connection-test nat,127.0.0.1", "-connection-test needs nat or public, then ,<host>:<port> of the tester if "
                                       "not the default, not 'nat,127.0.0.1'"},
};

// What a native message logged from a script call without a file would show
// under the script's stack, reading as an empty message.
constexpr const char* kEmptyLocation = "[ line 0]";
// What the shell prints when the driver reports an error after a GL call.
constexpr const char* kGLErrorLine = "OpenGLES error";

// The README's switch table: a row is "| `-name` | `<value>` | ...", the value
// cell empty for a switch that takes none; each gives "-name <value>".
std::vector<std::string> ReadmeSwitches()
{
    std::ifstream readme(std::string(SHELL_TEST_FOLDER) + "/../../README.md");
    std::vector<std::string> switches;
    const std::string opening = "| `-";
    for (std::string line; std::getline(readme, line);)
    {
        if (line.compare(0, opening.size(), opening) != 0)
            continue;
        const size_t nameEnd = line.find('`', opening.size());
        const size_t valueCell = line.find('|', nameEnd);
        const size_t valueEnd = line.find('|', valueCell + 1);
        if (nameEnd == std::string::npos || valueCell == std::string::npos || valueEnd == std::string::npos)
            continue;
        std::string entry = line.substr(opening.size() - 1, nameEnd - opening.size() + 1);
        const std::string cell = line.substr(valueCell + 1, valueEnd - valueCell - 1);
        const size_t valueStart = cell.find('`');
        if (valueStart != std::string::npos)
            entry += " " + cell.substr(valueStart + 1, cell.find('`', valueStart + 1) - valueStart - 1);
        switches.push_back(entry);
    }
    return switches;
}
}  // namespace

using ShellProcess = StartupTest;

TEST_F(ShellProcess, RunsTheRequestedFramesOnTheBundlesDataAndExitsWithStatusZero)
{
    const ProcessResult& run = ClearedFrameRun().run;
    EXPECT_EQ(0, run.status) << run.output;
    EXPECT_NE(std::string::npos, run.output.find("Initialize engine version: 5.1.1f1 (2046fc06d4d8)\n")) << run.output;
    // The build lists no graphics API: OpenGL ES 2 alone, on an EGL context.
    EXPECT_NE(std::string::npos, run.output.find("OPENGL LOG: Creating OpenGL ES 2.0 graphics device")) << run.output;
    EXPECT_NE(std::string::npos, run.output.find("Requesting Resolution: 1136x640\n")) << run.output;
    EXPECT_EQ(std::string::npos, run.output.find("intialization failed")) << run.output;
    EXPECT_EQ(std::string::npos, run.output.find(kEmptyLocation)) << run.output;
    EXPECT_EQ(std::string::npos, run.output.find(kGLErrorLine)) << run.output;
}

// With the local services on, the entrance logs the player in with the
// device-only identity and walks the ads to Chartboost's rewarded video,
// which the fixture holds.
TEST_F(ShellProcess, TheLocalServicesLogInAPrivatePlayerAndShowTheFirstReadyVideo)
{
    const ProcessResult& run = LocalServicesRun();
    EXPECT_EQ(0, run.status) << run.output;
    const size_t login = run.output.find("\nLogin: ");
    ASSERT_NE(std::string::npos, login) << run.output;
    const std::string id = run.output.substr(login + 8, run.output.find('\n', login + 1) - login - 8);
    EXPECT_EQ(36u, id.size()) << id;
    size_t at = login;
    for (const char* line : {"\nThe player is logged in\n", "\nAd walk: a rewarded video is ready\n",
                             "\ndidCompleteRewardedVideo: Default\n", "\nAd walk: the video was watched to its end\n",
                             "\ndidCloseRewardedVideo: Default\n"})
    {
        at = run.output.find(line, at);
        ASSERT_NE(std::string::npos, at) << line << " in order in\n" << run.output;
    }
    for (const char* refused : {"Exception", "The referenced script on this Behaviour is missing!", "no fixture"})
        EXPECT_EQ(std::string::npos, run.output.find(refused)) << refused << " in\n" << run.output;
}

// The game's data holds every global manager, and the extension list waits
// to be asked for; the renderer lines stay. Without the local services
// nobody logs in and no ad is walked; the entrance starts no realtime GI.
TEST_F(ShellProcess, APlainRunOfTheGamesDataPrintsNoManagerMadeFromCodeNorTheExtensionList)
{
    const ProcessResult& run = PlainGameRun();
    EXPECT_EQ(0, run.status) << run.output;
    EXPECT_EQ(std::string::npos, run.output.find("Loading manager failed")) << run.output;
    for (const char* line :
         {"\nLogin: ", "Ad walk", "didCloseRewardedVideo", "worker threads for Enlighten", "Thread -> id: "})
        EXPECT_EQ(std::string::npos, run.output.find(line)) << line << " in\n" << run.output;
    EXPECT_EQ("", ExtensionListLine(run.output)) << run.output;
    for (const char* line : {"\nRenderer: ", "\nVendor:   ", "\nVersion:  OpenGL ES ",
                             "\nGLES:     ", "\nOPENGL LOG: Creating OpenGL ES 2.0 graphics device\n",
                             "\nInitialize engine version: 5.1.1f1 (2046fc06d4d8)\n"})
        EXPECT_NE(std::string::npos, run.output.find(line)) << line << " in\n" << run.output;
}

// The store runs realtime GI on its share of the processors, at below-normal
// priority (the entrance, lit by its baked lightmap alone, starts none: the
// plain run's test checks that).
TEST_F(ShellProcess, RealtimeGIStartsItsWorkersInTheStore)
{
    const ProcessResult store = RunPellmora("-bundle " + CompleteBundle() + " -level Store -frames 5");
    ASSERT_EQ(0, store.status) << store.output;
    const int32_t workers = ComputeGIWorkerThreadCount(GetProcessorCount(), 50.0f);
    EXPECT_EQ(
        1, CountInShellOutput(store.output, FormatString("\nSetting up %d worker threads for Enlighten.\n", workers)))
        << store.output;
    EXPECT_EQ(workers, CountInShellOutput(store.output, "  Thread -> id: ")) << store.output;
    EXPECT_EQ(workers, CountInShellOutput(store.output, " -> priority: 1 \n")) << store.output;
    for (const char* line : {"Failed opening GI file", "Failed loading system data", "Failed to set worker properties"})
        EXPECT_EQ(std::string::npos, store.output.find(line)) << line << " in\n" << store.output;
}

// The seed and the preferences are set before the first scene loads, so
// that its scripts' first draws and reads already see them.
TEST_F(ShellProcess, TheSeedAndThePreferencesAreSetBeforeTheFirstSceneLoads)
{
    const std::string config = testing::TempDir() + "pellmora-run-settings";
    const ProcessResult run =
        RunPellmora("-bundle " + CompleteBundle() + " -frames 1 -random-seed 7 -pref SelectedLevel=2 -pref Sound=-1",
                    "XDG_CONFIG_HOME=" + config);
    EXPECT_EQ(0, run.status) << run.output;
    const size_t seed = run.output.find("\nRandom seed 7\n");
    const size_t level = run.output.find("\nPreference SelectedLevel = 2\n");
    const size_t sound = run.output.find("\nPreference Sound = -1\n");
    ASSERT_NE(std::string::npos, seed) << run.output;
    ASSERT_NE(std::string::npos, level) << run.output;
    ASSERT_NE(std::string::npos, sound) << run.output;
    EXPECT_LT(seed, level);
    EXPECT_LT(level, sound);
    std::filesystem::remove_all(config);
}

TEST_F(ShellProcess, TheExtensionListFollowsTheRendererLinesWhenTheEnvironmentAsksForIt)
{
    const ProcessResult& run = ExtensionListRun();
    EXPECT_EQ(0, run.status) << run.output;
    std::istringstream list(ExtensionListLine(run.output));
    size_t names = 0;
    for (std::string name; list >> name; ++names)
        EXPECT_EQ(0u, name.rfind("GL_", 0)) << name;
    // Mesa's ES contexts offer dozens.
    EXPECT_GT(names, 10u) << run.output;
}

namespace
{
// The lines scripts logged, in order: a log entry is a block of lines (the
// message, then its stack), a blank line and its source marker; a script's
// entries carry the script log's marker.
std::vector<std::string> ScriptLogLines(const std::string& output)
{
    const std::string scriptMarker = "(Filename: artifacts/generated/common/runtime/MoxelEngineDebugBindings.gen";
    std::vector<std::string> lines;
    std::string blockStart;
    std::string entryMessage;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
    {
        if (line.compare(0, 10, "(Filename:") == 0)
        {
            if (line.compare(0, scriptMarker.size(), scriptMarker) == 0 && !entryMessage.empty())
                lines.push_back(entryMessage);
            entryMessage.clear();
            blockStart.clear();
        }
        else if (line.find_first_not_of(' ') == std::string::npos)
        {
            entryMessage = blockStart;
            blockStart.clear();
        }
        else if (blockStart.empty())
            blockStart = line;
    }
    return lines;
}
}  // namespace

// Batch mode runs the engine on the null device: the entrance loads and
// updates, its scripts log what they log on OpenGL ES, no renderer lines
// are printed and the frame asked for cannot be captured.
TEST_F(ShellProcess, ABatchModeRunLogsTheScriptsLinesOfTheGLESRunAndWritesNoFrame)
{
    const std::string png =
        (std::filesystem::path(::testing::TempDir()) / ("pellmora-batch-" + std::to_string(getpid()) + ".png"))
            .string();
    const ProcessResult batch =
        RunPellmora("-bundle " + CompleteBundle() + " -level Entrance -frames 120 -batchmode -capture-png " + png);
    const ProcessResult& gles = PlainGameRun();
    const std::vector<std::string> scriptLines = ScriptLogLines(gles.output);
    ASSERT_FALSE(scriptLines.empty()) << gles.output;
    EXPECT_EQ(scriptLines, ScriptLogLines(batch.output)) << batch.output;
    EXPECT_EQ(std::string::npos, batch.output.find("\nRenderer: ")) << batch.output;
    EXPECT_EQ(std::string::npos, batch.output.find("no OpenGL ES device runs")) << batch.output;
    EXPECT_NE(std::string::npos, batch.output.find("cannot be captured")) << batch.output;
    EXPECT_FALSE(std::filesystem::exists(png));
}

size_t CountOf(const std::string& text, const std::string& line)
{
    size_t count = 0;
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + line.size()))
        ++count;
    return count;
}

// An activation while active repeats what holds, and a scheduled termination
// ends the run before its last frame: neither is delivered a second time.
TEST_F(ShellProcess, PrintsTheLifecycleLinesOfTheScheduledEventsInOrder)
{
    const ProcessResult run = RunPellmora("-bundle " + CompleteBundle() +
                                          " -frames 5 -host-events activate@1,resign@2,background@2,memory@2,"
                                          "foreground@3,activate@3,terminate@4");
    EXPECT_EQ(0, run.status) << run.output;
    const char* const lines[] = {"-> applicationDidFinishLaunching()\n",
                                 "-> applicationDidBecomeActive()\n",
                                 "-> applicationWillResignActive()\n",
                                 "-> applicationDidEnterBackground()\n",
                                 "WARNING -> applicationDidReceiveMemoryWarning()\n",
                                 "-> applicationWillEnterForeground()\n",
                                 "-> applicationDidBecomeActive()\n",
                                 "-> applicationWillTerminate()\n"};
    size_t position = 0;
    for (const char* line : lines)
    {
        position = run.output.find(line, position);
        ASSERT_NE(std::string::npos, position) << line << " in order in\n" << run.output;
        position += std::string(line).size();
    }
    EXPECT_EQ(2u, CountOf(run.output, "-> applicationDidBecomeActive()\n")) << run.output;
    EXPECT_EQ(1u, CountOf(run.output, "-> applicationWillTerminate()\n")) << run.output;
}

// The program on a pipe, asked to end by SIGTERM once its first lines were
// read: the lines reach the pipe while it runs, not at its end, and the run
// ends through the shell's termination with status 0, long before its
// million frames.
TEST_F(ShellProcess, ATerminationSignalEndsAHeadlessRunAsTheSystemsTerminationWould)
{
    int out[2];
    ASSERT_EQ(0, pipe(out));
    const std::string command =
        "exec " + std::string(PELLMORA_EXECUTABLE) + " -bundle " + CompleteBundle() + " -frames 1000000 2>&1";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        dup2(out[1], 1);
        close(out[0]);
        close(out[1]);
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    std::string output;
    char buffer[4096];
    bool asked = false;
    bool killed = false;
    // A run that never ends when asked is ended by force, and fails.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    for (;;)
    {
        pollfd readable{out[0], POLLIN, 0};
        if (poll(&readable, 1, 1000) == 0)
        {
            if (!killed && std::chrono::steady_clock::now() > deadline)
            {
                killed = true;
                kill(child, SIGKILL);
            }
            continue;
        }
        const ssize_t read = ::read(out[0], buffer, sizeof(buffer));
        if (read <= 0)
            break;
        output.append(buffer, static_cast<size_t>(read));
        if (!asked && output.find("Initialize engine version") != std::string::npos)
        {
            asked = true;
            kill(child, SIGTERM);
        }
    }
    close(out[0]);
    EXPECT_FALSE(killed) << "the run did not end within two minutes of its start";
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    EXPECT_TRUE(asked) << "the start-up line arrived while the program ran\n" << output;
    ASSERT_TRUE(WIFEXITED(status)) << output;
    EXPECT_EQ(0, WEXITSTATUS(status)) << output;
    EXPECT_EQ(1u, CountOf(output, "-> applicationWillTerminate()\n")) << output;
}

bool HasCommand(const char* name)
{
    return std::system((std::string("command -v ") + name + " >/dev/null").c_str()) == 0;
}

TEST_F(ShellProcess, InAWindowFocusLossAndMinimisingGiveTheResignationAndBackgroundSequences)
{
    for (const char* tool : {"Xvfb", "xdotool", "xprop", "xmessage"})
        if (!HasCommand(tool))
            GTEST_SKIP() << tool << " is not installed";
    const ProcessResult run = RunPellmora(CompleteBundle(), UnderVirtualScreen("WindowedLifecycle.sh"));
    EXPECT_EQ(0, run.status) << run.output;
    const char* const lines[] = {"-> applicationDidBecomeActive()\n",    "-> applicationWillResignActive()\n",
                                 "-> applicationDidEnterBackground()\n", "-> applicationWillEnterForeground()\n",
                                 "-> applicationDidBecomeActive()\n",    "-> applicationWillTerminate()\n"};
    size_t position = 0;
    for (const char* line : lines)
    {
        position = run.output.find(line, position);
        ASSERT_NE(std::string::npos, position) << line << " in order in\n" << run.output;
        position += std::string(line).size();
    }
    // The window's first focus comes after the launch's activation and repeats it.
    const std::string start = run.output.substr(0, run.output.find("-> applicationWillResignActive()"));
    EXPECT_EQ(1u, CountOf(start, "-> applicationDidBecomeActive()\n")) << run.output;
    EXPECT_EQ(1u, CountOf(run.output, "-> applicationWillTerminate()\n")) << run.output;
}

// The built data's room materials each draw a quad through their own pass,
// in name order, and after them a material whose shader cannot run draws
// the error shader's magenta: its quad's place counts the room materials.
TEST_F(ShellProcess, TheTestFrameDrawsTheRoomMaterialsThenTheErrorShadersMagenta)
{
    const CapturedRun& captured = HeadlessTestFrameRun();
    ASSERT_EQ(0, captured.run.status) << captured.run.output;
    const PngImage& image = captured.image;
    ASSERT_GT(image.width, 0);
    const auto pixel = [&image](int quad) {
        using L = TestFrameLayout;
        const int column = static_cast<int>(L::MaterialQuadCentre(0, quad) * static_cast<float>(image.width));
        const int row =
            image.height - 1 - static_cast<int>(L::MaterialQuadCentre(1, quad) * static_cast<float>(image.height));
        const size_t at = (static_cast<size_t>(row) * static_cast<size_t>(image.width) + column) * 4;
        return std::vector<uint8_t>(image.rgba.begin() + static_cast<std::ptrdiff_t>(at),
                                    image.rgba.begin() + static_cast<std::ptrdiff_t>(at) + 4);
    };
    // Floor, wall, shelf wood, four book covers and the counter.
    constexpr int kRoomMaterials = 8;
    const std::vector<uint8_t> kMagenta = {255, 0, 255, 255};
    EXPECT_EQ(kMagenta, pixel(kRoomMaterials));
    for (int quad = 0; quad < kRoomMaterials; ++quad)
        EXPECT_NE(kMagenta, pixel(quad)) << quad;
    EXPECT_EQ(std::string::npos, captured.run.output.find("could not be loaded")) << captured.run.output;
    EXPECT_EQ(std::string::npos, captured.run.output.find(kGLErrorLine)) << captured.run.output;
}

// A world box as the entrance's main camera at (0, 1.6, -8) with its 60
// degree view sees it, in pixels from the top left.
struct ScreenBox
{
    float left, right, top, bottom;
    bool Holds(int column, int row) const { return column >= left && column <= right && row >= top && row <= bottom; }
};
ScreenBox EntranceScreenBox(int width, int height, std::pair<float, float> xs, std::pair<float, float> ys,
                            std::pair<float, float> zs)
{
    const float tangent = std::tan(30.0f * 3.14159265f / 180.0f);
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    ScreenBox box{static_cast<float>(width), 0.0f, static_cast<float>(height), 0.0f};
    for (float x : {xs.first, xs.second})
        for (float y : {ys.first, ys.second})
            for (float z : {zs.first, zs.second})
            {
                const float depth = z + 8.0f;
                const float column = (0.5f + 0.5f * x / depth / (tangent * aspect)) * static_cast<float>(width);
                const float row = (0.5f - 0.5f * (y - 1.6f) / depth / tangent) * static_cast<float>(height);
                box.left = std::min(box.left, column);
                box.right = std::max(box.right, column);
                box.top = std::min(box.top, row);
                box.bottom = std::max(box.bottom, row);
            }
    return box;
}

// Where the awning's rain falls in the doorway (from the awning's edge at z
// 1.98, the streaks reaching a little above its height of 2.2), and the
// swinging sign with its glints about it (a glint's size and drift around the
// board's swing). The rain and the glints draw on the legacy particles'
// shared generators, which the emitters take their turns at in their
// objects' order: a variant bundle with other objects draws them elsewhere.
ScreenBox EntranceRainBox(int width, int height)
{
    return EntranceScreenBox(width, height, {0.6f, 1.8f}, {0.0f, 2.35f}, {1.85f, 2.1f});
}

ScreenBox EntranceGlintingSignBox(int width, int height)
{
    return EntranceScreenBox(width, height, {-1.1f, 1.1f}, {1.7f, 3.1f}, {-0.35f, 0.35f});
}

// The same frame of the complete bundle and of a variant; false, with the
// failure added, when a run failed or the two frames differ in size.
bool CaptureBeside(const std::string& frame, const std::string& variant, CapturedRun& complete, CapturedRun& other)
{
    complete = RunAndCapture(frame, CompleteBundle());
    other = RunAndCapture(frame, variant);
    EXPECT_EQ(0, complete.run.status) << complete.run.output;
    EXPECT_EQ(0, other.run.status) << other.run.output;
    EXPECT_GT(complete.image.width, 0);
    EXPECT_EQ(complete.image.width, other.image.width);
    EXPECT_EQ(complete.image.height, other.image.height);
    return complete.run.status == 0 && other.run.status == 0 && complete.image.width > 0 &&
           complete.image.width == other.image.width && complete.image.height == other.image.height;
}

// How a frame with the entrance's dust differs from the same frame without
// it: the changed pixels outside the doorway's screen rectangle, those that
// got darker and brighter, and the box of the brighter ones.
struct DoorwayDustChange
{
    ScreenBox doorway;
    int outside = 0, darker = 0, brighter = 0;
    ScreenBox lit;
};

DoorwayDustChange CompareDoorwayDust(const CapturedRun& dusty, const CapturedRun& clear)
{
    const int width = dusty.image.width, height = dusty.image.height;
    DoorwayDustChange change;
    // The doorway from its wall (z 3) to as far in as the breeze carries the
    // dust (its box reaches z 0.95, six seconds of the breeze carry a mote
    // at most 1.5 further), x 0.6 to 1.8 and y 0 to 2.2.
    change.doorway = EntranceScreenBox(width, height, {0.6f, 1.8f}, {0.0f, 2.2f}, {-0.55f, 3.0f});
    const ScreenBox& doorway = change.doorway;
    change.lit = ScreenBox{doorway.right, doorway.left, doorway.bottom, doorway.top};
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
        {
            const size_t at = (static_cast<size_t>(row) * static_cast<size_t>(width) + column) * 4;
            const uint8_t* lit = &dusty.image.rgba[at];
            const uint8_t* plain = &clear.image.rgba[at];
            if (std::equal(lit, lit + 3, plain))
                continue;
            if (!doorway.Holds(column, row))
                ++change.outside;
            const int gain = (lit[0] + lit[1] + lit[2]) - (plain[0] + plain[1] + plain[2]);
            (gain < 0 ? change.darker : change.brighter) += 1;
            if (gain > 0)
            {
                change.lit.left = std::min(change.lit.left, static_cast<float>(column));
                change.lit.right = std::max(change.lit.right, static_cast<float>(column));
                change.lit.top = std::min(change.lit.top, static_cast<float>(row));
                change.lit.bottom = std::max(change.lit.bottom, static_cast<float>(row));
            }
        }
    return change;
}

// The dust brightens the doorway alone, nowhere darker, and its brighter
// pixels reach across at least the given share of the rectangle's width
// and height (scattered motes, not one streak).
void ExpectDustFillsTheDoorway(const DoorwayDustChange& change, float share, const char* frame)
{
    const ScreenBox& doorway = change.doorway;
    EXPECT_EQ(0, change.outside) << frame;
    EXPECT_EQ(0, change.darker) << frame;
    EXPECT_GT(change.brighter, 0) << frame;
    EXPECT_GT(change.lit.right - change.lit.left, share * (doorway.right - doorway.left))
        << frame << ": columns " << change.lit.left << " to " << change.lit.right;
    EXPECT_GT(change.lit.bottom - change.lit.top, share * (doorway.bottom - doorway.top))
        << frame << ": rows " << change.lit.top << " to " << change.lit.bottom;
}

// The entrance's dust, drawn additively in the doorway's daylight: frame 119
// of a run whose particle renderers are switched off differs from the dusty
// frame only inside the doorway's screen rectangle, where the dust fills
// it. The dust's seed is fixed, so a second run draws the same frame.
TEST_F(ShellProcess, TheDoorwayDustBrightensTheDoorwayAlone)
{
    static const SharedBundle withoutDust(MainDataContent::kWithoutParticleRenderers);
    CapturedRun dusty, clear;
    ASSERT_TRUE(CaptureBeside("-level Entrance -frames 120 -capture-frame 119", withoutDust.Path(), dusty, clear));
    ExpectDustFillsTheDoorway(CompareDoorwayDust(dusty, clear), 0.6f, "frame 119");
    const CapturedRun again = RunAndCapture("-level Entrance -frames 120 -capture-frame 119", CompleteBundle());
    ASSERT_EQ(0, again.run.status) << again.run.output;
    EXPECT_TRUE(again.image.rgba == dusty.image.rgba) << "a second run draws another frame";
}

// The dust is prewarmed: the very first frame already shows a lifetime's
// motes in the doorway's light, within the emitter's box (the breeze has
// not carried them yet), where a cold start would show a mote or two.
TEST_F(ShellProcess, TheDoorwayDustIsThereFromTheFirstFrame)
{
    static const SharedBundle withoutDust(MainDataContent::kWithoutParticleRenderers);
    CapturedRun dusty, clear;
    ASSERT_TRUE(CaptureBeside("-level Entrance -frames 1 -capture-frame 0", withoutDust.Path(), dusty, clear));
    const DoorwayDustChange change = CompareDoorwayDust(dusty, clear);
    ExpectDustFillsTheDoorway(change, 0.4f, "frame 0");
    // Motes cover a few pixels each: hundreds of them cover more than this.
    EXPECT_GT(change.brighter, 500);
}

// The awning's rain and the sign's glints: frame 89 differs from the same
// frame of a run whose legacy emitters emit nothing only where the drops
// fall in the doorway and about the swinging sign; the first drop to reach
// the floor says so, once.
TEST_F(ShellProcess, TheAwningDripsAndTheSignsGlintsChangeTheDoorwayAndTheSignAlone)
{
    static const SharedBundle dry(MainDataContent::kWithoutLegacyEmission);
    CapturedRun dripping, still;
    ASSERT_TRUE(CaptureBeside("-level Entrance -frames 90 -capture-frame 89", dry.Path(), dripping, still));
    EXPECT_EQ(1u, CountOf(dripping.run.output, "A drip lands on Floor")) << dripping.run.output;
    EXPECT_EQ(0u, CountOf(still.run.output, "A drip lands on"));
    const int width = dripping.image.width, height = dripping.image.height;
    const ScreenBox doorway = EntranceRainBox(width, height);
    const ScreenBox sign = EntranceGlintingSignBox(width, height);
    int inDoorway = 0, onSign = 0, outside = 0;
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
        {
            const size_t at = (static_cast<size_t>(row) * static_cast<size_t>(width) + column) * 4;
            if (std::equal(&dripping.image.rgba[at], &dripping.image.rgba[at] + 3, &still.image.rgba[at]))
                continue;
            if (doorway.Holds(column, row))
                ++inDoorway;
            else if (sign.Holds(column, row))
                ++onSign;
            else
                ++outside;
        }
    EXPECT_EQ(0, outside);
    EXPECT_GT(inDoorway, 20) << "a few streaks of rain";
    EXPECT_GT(onSign, 10) << "a glint or two";
}

// Each ring of the bell throws sparks that bounce on the counter: the
// landing is logged once for every ring, however many sparks land.
TEST_F(ShellProcess, TheBellsSparksLandOnTheCounterOncePerRing)
{
    const ProcessResult run =
        RunPellmora("-bundle " + CompleteBundle() + " -level ServiceBell -frames 80 -touches 568,320@3,568,320@40");
    ASSERT_EQ(0, run.status) << run.output;
    EXPECT_EQ(2u, CountOf(run.output, "The service bell rings")) << run.output;
    EXPECT_EQ(2u, CountOf(run.output, "A spark lands on Bell Counter")) << run.output;
}

// The entrance's text meshes (the shop's name on the sign, the prices on
// the new arrivals' tags) put dark ink on their plates and nowhere else.
TEST_F(ShellProcess, TheSignAndThePriceTagsHoldDarkInkInsideTheirPlatesAlone)
{
    static const SharedBundle withoutText(MainDataContent::kWithoutTextMeshes);
    CapturedRun written, plain;
    ASSERT_TRUE(CaptureBeside("-level Entrance -frames 60 -capture-frame 59", withoutText.Path(), written, plain));
    const int width = written.image.width, height = written.image.height;

    // The sign's board hangs from its pin at (0, 2.75, 0) and swings at
    // most 30 degrees either way; the tags sit along the arrivals' lower
    // board, x -2.2 to -1.2 at height 0.45.
    const ScreenBox sign = EntranceScreenBox(width, height, {-0.85f, 0.85f}, {1.9f, 3.0f}, {-0.1f, 0.1f});
    const ScreenBox tags = EntranceScreenBox(width, height, {-2.2f, -1.2f}, {0.3f, 0.6f}, {0.1f, 0.3f});
    int onSign = 0, onTags = 0, outside = 0, lighter = 0;
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
        {
            const size_t at = (static_cast<size_t>(row) * static_cast<size_t>(width) + column) * 4;
            const uint8_t* inked = &written.image.rgba[at];
            const uint8_t* bare = &plain.image.rgba[at];
            if (std::equal(inked, inked + 3, bare))
                continue;
            if (sign.Holds(column, row))
                ++onSign;
            else if (tags.Holds(column, row))
                ++onTags;
            else
                ++outside;
            if (inked[0] + inked[1] + inked[2] > bare[0] + bare[1] + bare[2])
                ++lighter;
        }
    EXPECT_EQ(0, outside);
    EXPECT_EQ(0, lighter) << "ink is darker than the plates";
    EXPECT_GT(onSign, 100) << "two lines of the shop's name";
    EXPECT_GT(onTags, 20) << "three prices";
}

// The first customer's points show over its head once it steps into the
// queue's box (x 2 to 5 around (3.5, 0, -1), at frame 64 or so) and float up
// for a second in warm gold: ten frames later, with the customer not yet at
// its place in the queue, they are the one text mesh drawn besides the
// sign's and the tags' ink.
TEST_F(ShellProcess, TheCustomersPointsFloatUpInGoldWhenItJoinsTheQueue)
{
    static const SharedBundle withoutText(MainDataContent::kWithoutTextMeshes);
    CapturedRun written, plain;
    ASSERT_TRUE(CaptureBeside("-level Entrance -frames 76 -capture-frame 75", withoutText.Path(), written, plain));
    EXPECT_EQ(1u, CountOf(written.run.output, "Customer earns +15")) << written.run.output;
    const int width = written.image.width, height = written.image.height;

    // The sign's ink, the tags' and the glints and rain the variant draws elsewhere are not counted.
    const ScreenBox sign = EntranceGlintingSignBox(width, height);
    const ScreenBox rain = EntranceRainBox(width, height);
    const ScreenBox tags = EntranceScreenBox(width, height, {-2.2f, -1.2f}, {0.3f, 0.6f}, {0.1f, 0.3f});
    const ScreenBox points = EntranceScreenBox(width, height, {1.4f, 4.6f}, {1.85f, 2.6f}, {-1.6f, -0.4f});
    int gold = 0, outside = 0;
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
        {
            const size_t at = (static_cast<size_t>(row) * static_cast<size_t>(width) + column) * 4;
            const uint8_t* shown = &written.image.rgba[at];
            const uint8_t* bare = &plain.image.rgba[at];
            if (std::equal(shown, shown + 3, bare) || sign.Holds(column, row) || rain.Holds(column, row) ||
                tags.Holds(column, row))
                continue;
            if (!points.Holds(column, row))
                ++outside;
            else if (shown[0] > bare[0] && shown[0] > shown[2] + 60)
                ++gold;
        }
    EXPECT_EQ(0, outside);
    EXPECT_GT(gold, 30) << "the points' glyphs, lighter and warmer than the wall behind them";
}

// A window shows what the headless run captures, pixel for pixel, whether
// the device level can blit the frame into the window (2) or draws it there
// (1, the game's own level when none is asked).
TEST_F(ShellProcess, AWindowShowsTheTestFrameAsTheHeadlessCaptureHasItAtEveryDeviceLevel)
{
    for (const char* tool : {"Xvfb", "xdotool", "xwd"})
        if (!HasCommand(tool))
            GTEST_SKIP() << tool << " is not installed";
    const CapturedRun& headless = HeadlessTestFrameRun();
    ASSERT_EQ(0, headless.run.status) << headless.run.output;
    const PngImage& expected = headless.image;
    const auto at = [&expected](float x, float y) {
        const int column = static_cast<int>(x * static_cast<float>(expected.width));
        const int row = expected.height - 1 - static_cast<int>(y * static_cast<float>(expected.height));
        return (static_cast<size_t>(row) * static_cast<size_t>(expected.width) + column) * 4;
    };
    // What the window is held to is the test frame, not a black screen: a red triangle, a green quad.
    constexpr size_t kRed = 0;
    constexpr size_t kGreen = 1;
    using L = TestFrameLayout;
    ASSERT_EQ(255, expected.rgba.at(at(L::kTriangleCentre[0], L::kTriangleCentre[1]) + kRed));
    ASSERT_EQ(255, expected.rgba.at(at(L::kQuadCentre[0], L::kQuadCentre[1]) + kGreen));

    for (const char* level : {"", "-gles-level 1", "-gles-level 2", "-gfx-threading threaded"})
    {
        SCOPED_TRACE(*level != '\0' ? level : "the game's own level");
        const std::string dump = (std::filesystem::path(MakeEmptyDataFolder()) / "window.xwd").string();
        const ProcessResult run = RunPellmora(BundleWithoutCameras() + " " + dump + " -test-frame " + level,
                                              UnderVirtualScreen("WindowCapture.sh"));
        ASSERT_EQ(0, run.status) << run.output;
        EXPECT_EQ(std::string::npos, run.output.find("cannot copy the frame into the window")) << run.output;
        const PngImage shown = ReadWindowDump(dump);
        ASSERT_EQ(expected.width, shown.width) << run.output;
        ASSERT_EQ(expected.height, shown.height);
        size_t different = 0;
        for (size_t byte = 0; byte < expected.rgba.size(); ++byte)
            different += expected.rgba[byte] != shown.rgba[byte] ? 1 : 0;
        EXPECT_EQ(0u, different) << "bytes unlike the headless capture";
    }
}

struct LevelSwitchCase
{
    const char* name;
    const char* level;
    const char* printed;
    const char* notPrinted;
};

void PrintTo(const LevelSwitchCase& level, std::ostream* out) { *out << level.name; }

class ShellProcessLevel : public StartupTest, public ::testing::WithParamInterface<LevelSwitchCase>
{
};

// The README's run: the first scene, then the second by name, then frames.
TEST_P(ShellProcessLevel, TheLevelSwitchLoadsTheSceneByNameAndTheRunEndsWithStatusZero)
{
    const LevelSwitchCase& level = GetParam();
    const ProcessResult run = RunPellmora("-bundle " + CompleteBundle() + " -frames 2 -level " + level.level);
    EXPECT_EQ(0, run.status) << run.output;
    EXPECT_NE(std::string::npos, run.output.find(level.printed)) << run.output;
    EXPECT_EQ(std::string::npos, run.output.find(level.notPrinted)) << run.output;
}

INSTANTIATE_TEST_SUITE_P(
    Levels, ShellProcessLevel,
    ::testing::Values(LevelSwitchCase{"SecondScene", "Store", "UnloadTime: ", "couldn't be loaded"},
                      // Scene names compare without letter case, as the build settings look them up.
                      LevelSwitchCase{"NameInOtherCase", "servicebell", "UnloadTime: ", "couldn't be loaded"}),
    [](const ::testing::TestParamInfo<LevelSwitchCase>& info) { return std::string(info.param.name); });

// The scene list is known once the build settings are read: the run stops
// there, before graphics start, naming the build's scenes.
TEST_F(ShellProcess, ALevelThatIsNoSceneOfTheBuildIsRefusedBeforeGraphicsStartWithStatusTwo)
{
    const SeparateStreamsResult run = RunPellmoraApart("-bundle " + CompleteBundle() + " -frames 2 -level Nowhere");
    EXPECT_EQ(kUsageStatus, run.status) << run.output << run.errors;
    EXPECT_EQ("-level needs a scene of the build (Boot, 1_Title, Story, Entrance, Store, ServiceBell, AudioEffects, "
              "NewMenu, Level1, Controls, Shop, Leaderboard, Inbox, Level2, Level3, Level4), not 'Nowhere'\n",
              run.errors);
    EXPECT_EQ(std::string::npos, run.output.find("-> applicationDidBecomeActive()")) << run.output;
    EXPECT_EQ(std::string::npos, run.output.find("Initialize engine version")) << run.output;
}

// The run shows frame 0 when the engine starts and one more per frame-timer
// frame: frames 0 to N for "-frames N". A frame past the last is reported.
TEST_F(ShellProcess, ARunShowsFramesZeroToItsFrameCountAndOneEndingBeforeTheCapturedFrameExitsWithStatusOne)
{
    struct Case
    {
        const char* frames;
        const char* captureFrame;
        int status;
        const char* errors;
    };
    const Case cases[] = {
        // No frame-timer frame: the engine starts, shows frame 0 and stops.
        {"0", "0", 0, ""},
        {"0", "1", 1, "-capture-frame 1 was not shown: the run showed 1 frame\n"},
        {"2", "2", 0, ""},
        {"2", "3", 1, "-capture-frame 3 was not shown: the run showed 3 frames\n"},
    };
    const std::string bundle = CompleteBundle();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string("-frames ") + c.frames + " -capture-frame " + c.captureFrame);
        const std::string png = (std::filesystem::path(MakeEmptyDataFolder()) / "frame.png").string();
        const SeparateStreamsResult run =
            RunPellmoraApart("-bundle " + bundle + " -frames " + c.frames +
                             " -clear-color 0.2,0.4,0.6 -capture-frame " + c.captureFrame + " -capture-png " + png);
        EXPECT_EQ(c.status, run.status) << run.output << run.errors;
        EXPECT_EQ(c.errors, run.errors);
        EXPECT_EQ(c.status == 0, ReadPng(png).width > 0);
        EXPECT_EQ(std::string::npos, run.output.find("intialization failed")) << run.output;
        EXPECT_NE(std::string::npos, run.output.find("Initialize engine version")) << run.output;
        EXPECT_NE(std::string::npos, run.output.find("-> applicationWillTerminate()\n")) << run.output;
    }
}

// Each frame of a list is written under its number; the first one the run
// does not show fails it, after the earlier ones were written.
TEST_F(ShellProcess, ACaptureListWritesEachFrameUnderItsNumberAndOneNotShownFailsTheRun)
{
    const struct
    {
        const char* frames;
        int status;
        const char* errors;
        std::vector<int> written;
    } cases[] = {
        {"2,1", 0, "", {1, 2}},
        {"1,5,9", 1, "-capture-frame 5 was not shown: the run showed 4 frames\n", {1}},
    };
    const std::string bundle = CompleteBundle();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.frames);
        const std::filesystem::path folder = MakeEmptyDataFolder();
        const SeparateStreamsResult run =
            RunPellmoraApart("-bundle " + bundle + " -frames 3 -clear-color 0.2,0.4,0.6 -capture-frame " + c.frames +
                             " -capture-png " + (folder / "frame-%d.png").string());
        EXPECT_EQ(c.status, run.status) << run.output << run.errors;
        EXPECT_EQ(c.errors, run.errors);
        std::vector<int> written;
        for (int frame = 0; frame < 10; ++frame)
            if (ReadPng((folder / ("frame-" + std::to_string(frame) + ".png")).string()).width > 0)
                written.push_back(frame);
        EXPECT_EQ(c.written, written);
    }
}

TEST_F(ShellProcess, AGLESLevelRequestStillSelectsTheDeviceLevel)
{
    // The context is OpenGL ES 2 (the build lists no API); level 3 asks for an ES 3 device on it.
    const ProcessResult run = RunPellmora("-bundle " + CompleteBundle() + " -gles-level 3");
    EXPECT_EQ(0, run.status) << run.output;
    EXPECT_NE(std::string::npos, run.output.find("OPENGL LOG: Creating OpenGL ES 3.")) << run.output;
}

TEST_F(ShellProcess, ClearsTheScreenToTheCommandLineColourAndWritesTheRequestedFrame)
{
    const ProcessResult& run = ClearedFrameRun().run;
    ASSERT_EQ(0, run.status) << run.output;
    const PngImage& image = ClearedFrameRun().image;
    ASSERT_GT(image.width, 0) << run.output;
    ASSERT_GT(image.height, 0);
    const uint8_t expected[4] = {51, 102, 153, 255};
    for (size_t pixel : {size_t{0}, static_cast<size_t>(image.width * image.height / 2),
                         static_cast<size_t>(image.width * image.height - 1)})
    {
        for (int channel = 0; channel < 4; ++channel)
            EXPECT_EQ(expected[channel], image.rgba[pixel * 4 + channel])
                << "pixel " << pixel << " channel " << channel;
    }
}

// The game's first scene through its main camera: the room's surfaces fill
// the frame, and the street of the skybox shows through the doorway in the
// back wall, under the evening sun's lens flare, which only adds light.
TEST_F(ShellProcess, TheEntranceRoomIsDrawnThroughItsMainCamera)
{
    const std::string bundle = MakeBundle(MainDataContent::kComplete);
    const std::string png = bundle + "/entrance.png";
    const ProcessResult run =
        RunPellmora("-bundle " + bundle + " -level Entrance -frames 60 -capture-frame 59 -capture-png " + png);
    ASSERT_EQ(0, run.status) << run.output;
    const PngImage image = ReadPng(png);
    ASSERT_EQ(1136, image.width) << run.output;
    ASSERT_EQ(640, image.height);
    const auto pixel = [&image](int x, int y) {
        const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
        return std::vector<uint8_t>(p, p + 4);
    };
    // The camera's stored sky colour, as the frame holds it.
    const std::vector<uint8_t> background = {148, 184, 219, 255};
    // The floor low in the middle, the back wall above it, the side walls
    // and the ceiling towards the corners.
    for (const auto& [x, y] : {std::pair{568, 600}, std::pair{568, 150}, std::pair{40, 320}, std::pair{1096, 320},
                               std::pair{40, 20}, std::pair{1096, 620}})
        EXPECT_NE(background, pixel(x, y)) << "at (" << x << ", " << y << ")";
    // Through the doorway beside the entrance's door: the sky sphere's
    // direction there meets the cube map's +z face (the street's front) at
    // s = (x / z + 1) / 2, t = (-y / z + 1) / 2, the camera looking along +z.
    const PngImage front = ReadPng(MOXEL_CONTENT_FOLDER "/Textures/Street/Front.png");
    ASSERT_GT(front.width, 0);
    constexpr int kDoorX = 628;
    constexpr int kDoorY = 320;
    const float tanHalfFov = std::tan(30.0f * 3.14159265f / 180.0f);
    const float aspect = static_cast<float>(image.width) / static_cast<float>(image.height);
    const float ndcX = (kDoorX + 0.5f) / static_cast<float>(image.width) * 2.0f - 1.0f;
    const float ndcY = 1.0f - (kDoorY + 0.5f) / static_cast<float>(image.height) * 2.0f;
    const float s = (ndcX * tanHalfFov * aspect + 1.0f) * 0.5f;
    const float t = (-ndcY * tanHalfFov + 1.0f) * 0.5f;
    const int texelX = static_cast<int>(s * static_cast<float>(front.width));
    const int texelY = static_cast<int>(t * static_cast<float>(front.height));
    const uint8_t* texel = &front.rgba[(static_cast<size_t>(texelY) * front.width + texelX) * 4];
    constexpr int kSkyTolerance = 8;
    const std::vector<uint8_t> seen = pixel(kDoorX, kDoorY);
    EXPECT_NE(background, seen);
    for (int channel = 0; channel < 3; ++channel)
        EXPECT_GE(static_cast<int>(seen[static_cast<size_t>(channel)]), texel[channel] - kSkyTolerance)
            << "channel " << channel;
}

// The evening sun's lens flare stands in the doorway, where its direction
// meets the screen: not yet faded in on the first frame, a bright warm glow
// once it has (fade speed 3: full after 20 frames at 60 a second).
TEST_F(ShellProcess, TheSunsLensFlareFadesInOverTheDoorway)
{
    const std::string bundle = MakeBundle(MainDataContent::kComplete);
    // The sun's direction (1.2, 0.3, 11) from the camera, looking along +z
    // with a vertical field of view of 60 degrees on a 1136 x 640 frame.
    constexpr int kSunX = 628;
    constexpr int kSunY = 305;
    std::vector<std::vector<uint8_t>> seen;
    for (const char* frames : {"-frames 1 -capture-frame 0", "-frames 40 -capture-frame 39"})
    {
        SCOPED_TRACE(frames);
        const std::string png = bundle + "/sun.png";
        const ProcessResult run =
            RunPellmora("-bundle " + bundle + " -level Entrance " + frames + " -capture-png " + png);
        ASSERT_EQ(0, run.status) << run.output;
        const PngImage image = ReadPng(png);
        ASSERT_EQ(1136, image.width) << run.output;
        const uint8_t* p = &image.rgba[(static_cast<size_t>(kSunY) * image.width + kSunX) * 4];
        seen.emplace_back(p, p + 3);
    }
    // The awning's red edge behind the sun is already at full red: the glow
    // shows in green and blue, and brings red and green to the top.
    constexpr int kGlowRise = 60;
    constexpr int kGlowBright = 230;
    for (int channel : {1, 2})
        EXPECT_GE(seen[1][channel], seen[0][channel] + kGlowRise) << "channel " << channel;
    for (int channel : {0, 1})
        EXPECT_GE(seen[1][channel], kGlowBright) << "channel " << channel;
}

// A headless run's game clock follows its frames, not the time a frame
// takes to compute: two runs of the entrance show the same frame, its
// walking customers and swinging sign included.
TEST_F(ShellProcess, TwoHeadlessRunsShowTheSameFrame)
{
    const std::string bundle = MakeBundle(MainDataContent::kComplete);
    std::vector<std::vector<uint8_t>> frames;
    for (const char* name : {"/first.png", "/second.png"})
    {
        const std::string png = bundle + name;
        const ProcessResult run =
            RunPellmora("-bundle " + bundle + " -level Entrance -screen-size " + program_runs::kComparedRunScreenSize +
                        " -frames 31 -capture-frame 30 -capture-png " + png);
        ASSERT_EQ(0, run.status) << run.output;
        frames.push_back(ReadPng(png).rgba);
    }
    ASSERT_FALSE(frames[0].empty());
    EXPECT_TRUE(frames[0] == frames[1]) << "the two runs show different frames";
}

struct DeviceThreadingRun
{
    const char* name;
    const char* scene;
};

void PrintTo(const DeviceThreadingRun& run, std::ostream* out) { *out << run.name; }

class ShellProcessDeviceThreading : public StartupTest, public ::testing::WithParamInterface<DeviceThreadingRun>
{
};

// The device client passing calls on and the client in front of its render
// thread show every frame as the direct device does, byte for byte. Each
// scene runs as a test of its own, since three runs of one already take long.
TEST_P(ShellProcessDeviceThreading, EveryDeviceThreadingShowsTheDirectDevicesFrames)
{
    const std::string bundle = MakeBundle(MainDataContent::kComplete);
    const char* const kModes[] = {"direct", "client", "threaded"};
    std::vector<uint8_t> direct;
    for (const char* mode : kModes)
    {
        SCOPED_TRACE(std::string(GetParam().scene) + " -gfx-threading " + mode);
        const std::string png = bundle + "/" + mode + ".png";
        const ProcessResult run =
            RunPellmora("-bundle " + bundle + " " + GetParam().scene + " -gfx-threading " + mode + " -screen-size " +
                        program_runs::kComparedRunScreenSize + " -frames 60 -capture-frame 59 -capture-png " + png);
        ASSERT_EQ(0, run.status) << run.output;
        const bool client = std::string(mode) != "direct";
        EXPECT_EQ(client, run.output.find("GfxDevice: creating device client") != std::string::npos);
        const std::vector<uint8_t> frame = ReadPng(png).rgba;
        ASSERT_FALSE(frame.empty()) << run.output;
        if (!client)
            direct = frame;
        else
            EXPECT_TRUE(frame == direct) << "the frame differs from the direct device's";
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, ShellProcessDeviceThreading,
                         ::testing::Values(DeviceThreadingRun{"Entrance", "-level Entrance"},
                                           DeviceThreadingRun{"Store", "-level Store"},
                                           DeviceThreadingRun{"ServiceBell", "-level ServiceBell"},
                                           DeviceThreadingRun{"TestFrame", "-test-frame"}),
                         [](const ::testing::TestParamInfo<DeviceThreadingRun>& info) {
                             return std::string(info.param.name);
                         });

// Frame 59 of the entrance lit: the counter's top faces the daylight and
// its lamp, its front faces the camera and gets only probe light; the lamp's
// warm pool lies on the ceiling above the counter, not over the shelf. The
// floor carries its baked lightmap, whose pool of lamp light lies before
// the counter, and the shop window's glass is blended over the wall.
TEST_F(ShellProcess, TheEntranceIsLitByItsDaylightAndTheCounterLamp)
{
    const std::string bundle = MakeBundle(MainDataContent::kComplete);
    const std::string png = bundle + "/entrance-lit.png";
    const ProcessResult run =
        RunPellmora("-bundle " + bundle + " -level Entrance -frames 60 -capture-frame 59 -capture-png " + png);
    ASSERT_EQ(0, run.status) << run.output;
    const PngImage image = ReadPng(png);
    ASSERT_EQ(1136, image.width) << run.output;
    const auto brightness = [&image](int x, int y) {
        const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
        return p[0] + p[1] + p[2];
    };
    const auto red = [&image](int x, int y) { return image.rgba[(static_cast<size_t>(y) * image.width + x) * 4]; };
    const auto blue = [&image](int x, int y) { return image.rgba[(static_cast<size_t>(y) * image.width + x) * 4 + 2]; };
    // The book trolley, a movable box without a lightmap, is lit by the
    // light probes and the daylight on its top; its front, turned to the
    // room's back, gets the probes' bounced light (about half of what the
    // scene's ambient alone gave it is all it had without them).
    const int trolleyTop = brightness(200, 446);
    const int trolleyFront = brightness(200, 520);
    EXPECT_GT(trolleyFront, 40) << "the trolley's front gets the probes' light";
    EXPECT_GT(trolleyTop, trolleyFront + 15) << "the trolley's top against its front";
    // The customers walk along the counter to their queue before it, so at
    // frame 59 one may stand before any part of it: the counter and the
    // pool before it are read at three places, one customer's width apart,
    // and judged where the customers leave them in sight.
    constexpr int kCounterColumns[] = {730, 765, 800};
    const auto anyColumn = [&kCounterColumns](const auto& holds) {
        return std::any_of(std::begin(kCounterColumns), std::end(kCounterColumns), holds);
    };
    EXPECT_TRUE(anyColumn([&](int x) { return brightness(x, 359) > 2 * brightness(x, 400); }))
        << "the counter's top against its front";
    // The probes light the whole ceiling; the lamp's pool still stands out.
    EXPECT_GT(brightness(800, 160) * 10, 16 * brightness(300, 160))
        << "the ceiling over the counter against over the shelf";
    EXPECT_GT(red(800, 160), blue(800, 160) + 40) << "the lamp's light is warm";
    // The floor's warm light, not a customer's blue, is what counts there.
    EXPECT_TRUE(anyColumn([&](int x) {
        return red(x, 440) > blue(x, 440) && brightness(x, 440) > brightness(300, 600) * 13 / 10;
    })) << "the floor's baked pool before the counter against the open floor near the camera";

    // The pane's tint (0.6, 0.8, 0.85) at alpha 0.35 over the wall, which
    // shows beside the pane on either side.
    const auto channel = [&image](int x, int y, int c) {
        return static_cast<float>(image.rgba[(static_cast<size_t>(y) * image.width + x) * 4 + c]);
    };
    const float tint[3] = {0.6f, 0.8f, 0.85f};
    constexpr float kGlassAlpha = 0.35f;
    constexpr float kBlendTolerance = 6.0f;
    for (int c = 0; c < 3; ++c)
    {
        const float wall = (channel(100, 350, c) + channel(340, 350, c)) * 0.5f;
        const float blended = kGlassAlpha * tint[c] * 255.0f + (1.0f - kGlassAlpha) * wall;
        EXPECT_NEAR(blended, channel(200, 350, c), kBlendTolerance) << "the glass over the wall, channel " << c;
    }
}

// Frame 59 of the entrance: the daylight through the doorway throws the
// "Arrivals" shelf's shadow forward onto the floor, towards the camera;
// beside it the floor is lit.
TEST_F(ShellProcess, TheEntrancesShelfCastsTheDaylightsShadowOnTheFloor)
{
    const std::string bundle = MakeBundle(MainDataContent::kComplete);
    const std::string png = bundle + "/entrance-shadows.png";
    const ProcessResult run =
        RunPellmora("-bundle " + bundle + " -level Entrance -frames 60 -capture-frame 59 -capture-png " + png);
    ASSERT_EQ(0, run.status) << run.output;
    const PngImage image = ReadPng(png);
    ASSERT_EQ(1136, image.width) << run.output;
    const int shadowed = MeanBrightness(image, 400, 470);
    const int lit = MeanBrightness(image, 520, 470);
    EXPECT_GT(lit * 10, shadowed * 14) << "the shelf's shadow against the lit floor beside it";
    EXPECT_GT(shadowed, 20) << "the shadow keeps the floor's baked and ambient light";
}

// Frame 59 of the entrance: through the open doorway a street tree's
// billboard stands before the street's sky, its green crown cut out of the
// tree image.
TEST_F(ShellProcess, AStreetTreeStandsOutsideTheEntrancesDoorway)
{
    const std::string bundle = MakeBundle(MainDataContent::kComplete);
    const std::string png = bundle + "/entrance-trees.png";
    const ProcessResult run =
        RunPellmora("-bundle " + bundle + " -level Entrance -frames 60 -capture-frame 59 -capture-png " + png);
    ASSERT_EQ(0, run.status) << run.output;
    const PngImage image = ReadPng(png);
    ASSERT_EQ(1136, image.width) << run.output;
    const auto pixel = [&image](int x, int y) { return &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4]; };
    const uint8_t* crown = pixel(608, 325);
    EXPECT_GT(crown[1], crown[0] + 40) << "the crown is green";
    EXPECT_GT(crown[1], crown[2] + 40);
    // Close beside the crown, where the door swinging open for a customer
    // never reaches.
    const uint8_t* sky = pixel(625, 330);
    EXPECT_GT(sky[0], sky[1] + 40) << "beside the tree the sky shows through its cut-out";
}

// Frame 59 of the shop floor: the counter lamp, hung just behind the
// counter, throws the counter's shadow forward onto the floor before it;
// the floor beside the shadow, as far from the lamp, is lit.
TEST_F(ShellProcess, TheShopsCounterLampCastsTheCountersShadowOnTheFloor)
{
    const std::string bundle = MakeBundle(MainDataContent::kComplete);
    const std::string png = bundle + "/store-shadows.png";
    const ProcessResult run =
        RunPellmora("-bundle " + bundle + " -frames 60 -level Store -capture-frame 59 -capture-png " + png);
    ASSERT_EQ(0, run.status) << run.output;
    EXPECT_EQ(std::string::npos, run.output.find(kGLErrorLine)) << run.output;
    const PngImage image = ReadPng(png);
    ASSERT_EQ(1136, image.width) << run.output;
    const int shadowed = MeanBrightness(image, 740, 548);
    const int lit = MeanBrightness(image, 480, 548);
    EXPECT_GT(lit * 100, shadowed * 115) << "the counter's shadow against the lit floor beside it";
    EXPECT_GT(shadowed, 40) << "the shadow keeps the daylight's and the ambient light";
}

// On the 1136 x 640 screen, origin top left: the panel's right end over the
// till's left end at frame 10, then the restock button at frame 14.
constexpr char kHudTaps[] = "720,392@10,1042,484@14";

// Frame 29 of the shop floor's HUD, laid out for 1136 x 640: the stock
// panel's teal frame at its lower left corner and the room beside it, the
// title's cream glyphs inside its rectangle, the first cover of the grid
// showing the red spine it was cut around, the day's clock three quarters
// full clockwise from the top (its upper left quarter shows the room). On an 800 x 600 screen the scaler matches width
// and height half each (scale 0.8125), so the first cover sits that much
// nearer the screen's upper right corner and the panel's corner that much
// nearer the lower left. A tap on the panel's right end, where the till lies
// behind it on screen, reaches the panel's trigger and not the till's; a tap
// on the restock button calls its stored click. The shop monitor's picture
// is clipped round by its mask.
TEST_F(ShellProcess, TheStoresHudDrawsItsPanelTitleGridAndClockScaledToTheScreen)
{
    const std::string bundle = MakeBundle(MainDataContent::kComplete);
    struct Screen
    {
        const char* size;
        int width;
        float scale;
    };
    const Screen screens[] = {{"1136x640", 1136, 1.0f}, {"800x600", 800, 0.8125f}};
    for (const Screen& screen : screens)
    {
        SCOPED_TRACE(screen.size);
        const std::string png = bundle + "/store-hud-" + screen.size + ".png";
        const bool layoutSize = screen.scale == 1.0f;
        const ProcessResult run = RunPellmora("-bundle " + bundle + " -screen-size " + screen.size +
                                              " -frames 30 -level Store -capture-frame 29 -capture-png " + png +
                                              (layoutSize ? std::string(" -touches ") + kHudTaps : std::string()));
        ASSERT_EQ(0, run.status) << run.output;
        const PngImage image = ReadPng(png);
        ASSERT_EQ(screen.width, image.width) << run.output;
        const int height = image.height;
        auto at = [&](float x, float y) {
            return &image.rgba[(static_cast<size_t>(y) * image.width + static_cast<size_t>(x)) * 4];
        };
        // The first cover's centre: 264 units left of the right edge, 75 below the top.
        const uint8_t* cover = at(static_cast<float>(screen.width) - 264.0f * screen.scale, 75.0f * screen.scale);
        // Cut around a red spine of the spines' texture (150, 38, 42).
        EXPECT_NEAR(150, cover[0], 12) << "the first cover's red spine";
        EXPECT_NEAR(38, cover[1], 12) << "the first cover's red spine";
        // The panel's lower left corner stands 548 units from the left and 160
        // from the bottom; its frame 5 units in is teal, the room 5 units out is not.
        const auto panel = [&](float dx, float dy) {
            return at((548.0f + dx) * screen.scale, static_cast<float>(height) - (160.0f + dy) * screen.scale);
        };
        const uint8_t* frame = panel(5.0f, 5.0f);
        EXPECT_NEAR(46, frame[0], 12) << "the panel's frame is teal";
        EXPECT_NEAR(120, frame[1], 12) << "the panel's frame is teal";
        EXPECT_NEAR(128, frame[2], 12) << "the panel's frame is teal";
        const uint8_t* room = panel(-5.0f, -5.0f);
        EXPECT_GT(std::abs(room[0] - 46) + std::abs(room[1] - 120) + std::abs(room[2] - 128), 60)
            << "the room beside the panel";
        if (!layoutSize)
            continue;
        EXPECT_EQ(1u, CountOf(run.output, "Stock panel tapped")) << run.output;
        EXPECT_EQ(std::string::npos, run.output.find("The till opens")) << run.output;
        EXPECT_EQ(1u, CountOf(run.output, "Restocked: 12 books")) << run.output;
        // The monitor's rounded mask, 160 x 80 from (24, 120): its corner shows
        // the room as the pixels just left of the monitor do (the ceiling's
        // rail there), 16 pixels in along the diagonal the feed's.
        const uint8_t* maskCorner = at(26, 122);
        const uint8_t* besideCorner = at(21, 122);
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(besideCorner[channel], maskCorner[channel], 12) << "the mask's corner shows the room";
        const uint8_t* feed = at(40, 140);
        const uint8_t* besideFeed = at(21, 140);
        EXPECT_GT(std::abs(feed[0] - besideFeed[0]) + std::abs(feed[1] - besideFeed[1]) +
                      std::abs(feed[2] - besideFeed[2]),
                  60)
            << "the monitor's picture inside the mask";
        int brightestGlyph = 0;
        for (int y = 24; y < 56; ++y)
            for (int x = 24; x < 150; ++x)
                brightestGlyph = std::max(brightestGlyph, at(x, y)[0] + at(x, y)[1] + at(x, y)[2]);
        EXPECT_GT(brightestGlyph, 650) << "no cream glyph in the title's rectangle";
        EXPECT_LT(MeanBrightness(image, 1040, 544), 300) << "the clock's empty quarter shows the room";
        EXPECT_GT(MeanBrightness(image, 1088, 592), 600) << "the clock's filled quarter";
    }
}

// The shop floor's display case: its glass mirrors the spines of the books
// on the table before it, which the case's realtime probe renders, and its
// polished top shines beside the glass with what the probe sees of the room.
TEST_F(ShellProcess, TheDisplayCaseGlassShowsTheBookSpinesItsProbeRenders)
{
    const std::string bundle = MakeBundle(MainDataContent::kComplete);
    const std::string png = bundle + "/store-case.png";
    const ProcessResult run =
        RunPellmora("-bundle " + bundle + " -frames 60 -level Store -capture-frame 59 -capture-png " + png);
    ASSERT_EQ(0, run.status) << run.output;
    const PngImage image = ReadPng(png);
    ASSERT_EQ(1136, image.width) << run.output;
    struct Spot
    {
        const char* what;
        int x, y;
        uint8_t expected[3];
    };
    // Without the probe's render the glass is a dim grey-green, alike in
    // every place; the spines give it red, blue and green bands. The probe's
    // faces are drawn with their depth buffer, so each of its texels holds
    // the nearest surface in its direction.
    const Spot spots[] = {
        {"the red spine in the glass", 140, 380, {78, 10, 8}},
        {"the blue spine in the glass", 213, 390, {12, 13, 36}},
        {"the green spine in the glass", 330, 390, {12, 37, 10}},
        {"the polished top beside the glass", 380, 412, {98, 37, 12}},
    };
    constexpr int kReflectionTolerance = 20;
    for (const Spot& spot : spots)
    {
        SCOPED_TRACE(spot.what);
        const uint8_t* pixel = &image.rgba[(static_cast<size_t>(spot.y) * image.width + spot.x) * 4];
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(spot.expected[channel], pixel[channel], kReflectionTolerance) << "channel " << channel;
    }
}

// Frame 59 of the service counter through its deferred-shading camera and
// through the same camera on the forward path and on the light pre-pass, on
// an ES 3 device (the one the deferred loops run on): the lamps over the
// counter, the spot on the bell and the shadowed daylight light every pixel
// alike within the tolerance of light stored in 8 bits.
TEST_F(ShellProcess, TheServiceCounterLooksAlikeThroughEveryRenderingPath)
{
    struct Case
    {
        MainDataContent content;
        const char* path;
    };
    const Case kCases[] = {
        {MainDataContent::kServiceBellForward, "forward"},
        {MainDataContent::kServiceBellPrePass, "light pre-pass"},
        {MainDataContent::kComplete, "deferred shading"},
    };
    std::vector<PngImage> frames;
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.path);
        const std::string bundle = MakeBundle(c.content);
        const std::string png = bundle + "/service-bell.png";
        const ProcessResult run =
            RunPellmora("-bundle " + bundle + " -screen-size " + program_runs::kComparedRunScreenSize +
                        " -frames 60 -level ServiceBell -gles-level 2 -capture-frame 59"
                        " -capture-png " +
                        png);
        ASSERT_EQ(0, run.status) << run.output;
        frames.push_back(ReadPng(png));
        ASSERT_GT(frames.back().width, 0) << run.output;
        ASSERT_EQ(frames.front().rgba.size(), frames.back().rgba.size());
    }
    const PngImage& forward = frames.front();
    // The camera's stored background, in bytes.
    const uint8_t background[3] = {92, 64, 46};
    constexpr int kDrawnDifference = 8;
    constexpr int kPathTolerance = 10;
    size_t drawn = 0;
    for (size_t pixel = 0; pixel < forward.rgba.size() / 4; ++pixel)
        for (int channel = 0; channel < 3; ++channel)
            if (std::abs(forward.rgba[pixel * 4 + channel] - background[channel]) > kDrawnDifference)
            {
                ++drawn;
                break;
            }
    // The room's floor, walls and ceiling close it about the camera: with
    // the counter, the bell and the clerk they cover more than three
    // quarters of the frame (the floor's darker boards are near the
    // background's colour).
    EXPECT_GT(drawn * 4, forward.rgba.size() / 4 * 3);
    for (size_t i = 1; i < frames.size(); ++i)
    {
        SCOPED_TRACE(kCases[i].path);
        for (size_t at = 0; at < forward.rgba.size(); ++at)
        {
            if (at % 4 != 3)
            {
                ASSERT_NEAR(forward.rgba[at], frames[i].rgba[at], kPathTolerance) << "pixel " << at / 4;
            }
        }
    }
}

TEST_F(ShellProcess, EachSceneIsSeenThroughItsCamera)
{
    struct Case
    {
        const char* arguments;
        uint8_t background[3];  // the camera's stored background, in bytes
    };
    const Case kCases[] = {
        {"-level AudioEffects", {31, 36, 51}},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.arguments);
        const CapturedRun captured = RunAndCapture(std::string("-frames 3 -capture-frame 2 ") + c.arguments);
        ASSERT_EQ(0, captured.run.status) << captured.run.output;
        EXPECT_EQ(std::string::npos, captured.run.output.find(kEmptyLocation)) << captured.run.output;
        EXPECT_EQ(std::string::npos, captured.run.output.find(kGLErrorLine)) << captured.run.output;
        const PngImage& image = captured.image;
        ASSERT_GT(image.width, 0) << captured.run.output;
        for (size_t pixel : {size_t{0}, static_cast<size_t>(image.width * image.height / 2),
                             static_cast<size_t>(image.width * image.height - 1)})
        {
            for (int channel = 0; channel < 3; ++channel)
                EXPECT_EQ(c.background[channel], image.rgba[pixel * 4 + channel])
                    << "pixel " << pixel << " channel " << channel;
        }
    }
}

// The monitor behind the service counter shows the first camera's picture,
// unlit: a synthetic camera streaming a flat image gives the monitor that
// colour; without a camera the engine says so and the monitor shows the
// room's own camera's view of the shop floor instead of staying dark.
TEST_F(ShellProcess, TheCounterMonitorShowsTheFirstCamerasPicture)
{
    constexpr int kMonitorX = 393;
    constexpr int kMonitorY = 250;
    constexpr int kCameraTolerance = 2;
    // The lit floor the shop view shows at that spot is far brighter than this.
    constexpr int kDarkScreen = 24;
    const uint8_t picture[3] = {200, 40, 160};
    // The shared bundle is made first: making it empties the test's folder.
    const std::string bundle = CompleteBundle();
    const std::filesystem::path folder = MakeEmptyDataFolder();
    std::vector<uint8_t> rgba(8 * 8 * 4);
    for (size_t pixel = 0; pixel < rgba.size(); pixel += 4)
    {
        std::copy(std::begin(picture), std::end(picture), rgba.begin() + static_cast<std::ptrdiff_t>(pixel));
        rgba[pixel + 3] = 255;
    }
    ASSERT_TRUE(WriteFramePng((folder / "picture.png").string(), 8, 8, rgba.data()));
    {
        std::ofstream cameras(folder / "cameras.json");
        cameras << R"([{"name": "Counter Camera", "frameRateRanges": [[2, 60]], "images": [")"
                << (folder / "picture.png").string() << R"("]}])";
        ASSERT_TRUE(cameras.good());
    }

    struct Case
    {
        const char* what;
        std::string environment;
        bool lit;
    };
    const Case cases[] = {
        {"a synthetic camera", "PELLMORA_CAMERAS=" + (folder / "cameras.json").string(), true},
        {"no camera", "PELLMORA_CAMERAS=", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string png = (folder / "monitor.png").string();
        const ProcessResult run = RunPellmora(
            "-bundle " + bundle + " -level ServiceBell -frames 10 -capture-frame 9 -capture-png " + png, c.environment);
        ASSERT_EQ(0, run.status) << run.output;
        const PngImage image = ReadPng(png);
        ASSERT_GT(image.width, kMonitorX) << run.output;
        const uint8_t* pixel = &image.rgba[(static_cast<size_t>(kMonitorY) * image.width + kMonitorX) * 4];
        const size_t noCamera = run.output.find("No available webcams are found.");
        if (c.lit)
        {
            for (int channel = 0; channel < 3; ++channel)
                EXPECT_NEAR(picture[channel], pixel[channel], kCameraTolerance) << "channel " << channel;
            EXPECT_EQ(std::string::npos, noCamera) << run.output;
        }
        else
        {
            EXPECT_NE(std::string::npos, noCamera) << run.output;
            EXPECT_GT(*std::max_element(pixel, pixel + 3), kDarkScreen);
        }
    }
}

// The clerk's clip drives the figure's "Smile" blend shape, full at one
// second and half at one and a half: the face moves between those frames,
// and only about the clerk's head.
TEST_F(ShellProcess, TheClerksSmileMovesItsFace)
{
    struct Box
    {
        int left, top, right, bottom;
    };
    constexpr Box kHead = {755, 285, 805, 330};
    constexpr int kChannelTolerance = 8;
    constexpr size_t kFewestMovedPixels = 20;
    const std::string bundle = CompleteBundle();
    std::vector<PngImage> frames;
    for (const int frame : {29, 44})
    {
        const std::string png = (std::filesystem::path(MakeEmptyDataFolder()) / "smile.png").string();
        const ProcessResult run =
            RunPellmora("-bundle " + bundle + " -level ServiceBell -frames " + std::to_string(frame + 1) +
                        " -capture-frame " + std::to_string(frame) + " -capture-png " + png);
        ASSERT_EQ(0, run.status) << run.output;
        frames.push_back(ReadPng(png));
        ASSERT_GT(frames.back().width, kHead.right) << run.output;
    }
    ASSERT_EQ(frames[0].rgba.size(), frames[1].rgba.size());
    size_t movedInHead = 0;
    size_t movedElsewhere = 0;
    for (size_t pixel = 0; pixel < frames[0].rgba.size() / 4; ++pixel)
    {
        bool moved = false;
        for (int channel = 0; channel < 3; ++channel)
            moved = moved || std::abs(frames[0].rgba[pixel * 4 + channel] - frames[1].rgba[pixel * 4 + channel]) >
                                 kChannelTolerance;
        if (!moved)
            continue;
        const int x = static_cast<int>(pixel % static_cast<size_t>(frames[0].width));
        const int y = static_cast<int>(pixel / static_cast<size_t>(frames[0].width));
        const bool inHead = x >= kHead.left && x <= kHead.right && y >= kHead.top && y <= kHead.bottom;
        ++(inHead ? movedInHead : movedElsewhere);
    }
    EXPECT_GE(movedInHead, kFewestMovedPixels);
    EXPECT_EQ(0u, movedElsewhere);
}

TEST_F(ShellProcess, WritesTheSplashFrameWithTheLaunchImageAndTheSpinner)
{
    const std::string bundle = MakeBundle(MainDataContent::kComplete);
    std::ofstream(bundle + "/Info.plist") << "<plist><dict><key>Moxel_LoadingActivityIndicatorStyle</key>"
                                             "<integer>0</integer></dict></plist>";
    std::vector<uint8_t> blue(8 * 8 * 4);
    for (size_t pixel = 0; pixel < blue.size(); pixel += 4)
        blue[pixel + 2] = blue[pixel + 3] = 255;
    // The launch image of a phone on a 7 or later system whose screen has no size of its own.
    ASSERT_TRUE(WriteFramePng(bundle + "/LaunchImage-700.png", 8, 8, blue.data()));
    const std::string png = bundle + "/splash.png";
    const ProcessResult run = RunPellmora("-bundle " + bundle + " -frames 1 -screen-size 320x240 -splash-png " + png);
    ASSERT_EQ(0, run.status) << run.output;
    const PngImage image = ReadPng(png);
    ASSERT_EQ(320, image.width) << run.output;
    ASSERT_EQ(240, image.height);
    const auto pixel = [&image](int x, int y) { return &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4]; };
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 255, 255}), std::vector<uint8_t>(pixel(0, 0), pixel(0, 0) + 4)) << run.output;
    // A point on the opaque spoke of the large spinner, 30 degrees above the
    // centre's right: three quarters of its 18.5-point radius out.
    EXPECT_EQ((std::vector<uint8_t>{255, 255, 255, 255}), std::vector<uint8_t>(pixel(172, 113), pixel(172, 113) + 4));
}

// The bundle the build makes beside pellmora: its launch storyboard's image
// fills the splash, stretched from its own size to the screen's.
TEST_F(ShellProcess, TheBuiltBundlesSplashShowsTheGamesLaunchImage)
{
    const std::filesystem::path bundle = std::filesystem::path(PELLMORA_EXECUTABLE).parent_path();
    const PngImage launch = ReadPng((bundle / "LaunchScreen.png").string());
    ASSERT_GT(launch.width, 0) << "the build puts the launch image into the bundle";
    const std::string png = (std::filesystem::path(MakeEmptyDataFolder()) / "splash.png").string();
    const ProcessResult run = RunPellmora("-frames 1 -splash-png " + png);
    ASSERT_EQ(0, run.status) << run.output;
    EXPECT_EQ(std::string::npos, run.output.find("is missing")) << run.output;
    const PngImage splash = ReadPng(png);
    ASSERT_GT(splash.width, 0) << run.output;
    constexpr int kFilteringTolerance = 3;
    // The wall near a corner, both shelves' planks and a book on the lower shelf.
    const struct
    {
        double x, y;
    } kPlaces[] = {{0.02, 0.03}, {0.5, 0.45}, {0.5, 0.82}, {0.1, 0.7}};
    for (const auto& place : kPlaces)
    {
        const auto at = [&place](const PngImage& image) {
            const size_t x = static_cast<size_t>(place.x * image.width);
            const size_t y = static_cast<size_t>(place.y * image.height);
            return &image.rgba[(y * static_cast<size_t>(image.width) + x) * 4];
        };
        for (int channel = 0; channel < 4; ++channel)
            EXPECT_NEAR(at(launch)[channel], at(splash)[channel], kFilteringTolerance)
                << "at " << place.x << "," << place.y << " channel " << channel;
    }
}

// The storyboard's image is asked for on every orientation change: its
// absence is one line all the same.
TEST_F(ShellProcess, AMissingLaunchImageIsReportedOnce)
{
    const std::string bundle = MakeBundle(MainDataContent::kComplete);
    std::ofstream(bundle + "/Info.plist") << "<plist><dict><key>UILaunchStoryboardName</key>"
                                             "<string>LaunchScreen</string></dict></plist>";
    const ProcessResult run = RunPellmora("-bundle " + bundle + " -frames 3 -splash-png " + bundle + "/splash.png");
    ASSERT_EQ(0, run.status) << run.output;
    const std::string line = "The launch image '" + bundle + "/LaunchScreen.png' is missing; the splash shows black.";
    const size_t first = run.output.find(line);
    ASSERT_NE(std::string::npos, first) << run.output;
    EXPECT_EQ(std::string::npos, run.output.find(line, first + 1)) << run.output;
}

// The program binaries of the GLSL programs a run draws with stay in the
// user's cache folder after it ends, and the next run loads them as they are
// (each file the same, unwritten): under XDG_CACHE_HOME when it is set, else
// under ~/.cache.
struct ShaderCacheHome
{
    const char* name;
    // Where the cache goes, and the environment that sends it there, under
    // the test's own scratch folder.
    const char* environment;
    const char* cache;
};

void PrintTo(const ShaderCacheHome& home, std::ostream* out) { *out << home.name; }

class ShellProcessShaderCache : public StartupTest, public ::testing::WithParamInterface<ShaderCacheHome>
{
};

TEST_P(ShellProcessShaderCache, TheShaderCacheIsKeptInTheUsersCacheFolderAcrossRuns)
{
    const ShaderCacheHome& home = GetParam();
    const std::filesystem::path scratch = MakeEmptyDataFolder();
    std::string environment = home.environment;
    environment.replace(environment.find('@'), 1, scratch.string());
    const std::filesystem::path cache = scratch / home.cache;
    std::vector<std::vector<std::string>> runs;
    for (int run = 0; run < 2; ++run)
    {
        const ProcessResult result = RunPellmora("-frames 1 -test-frame", environment);
        ASSERT_EQ(0, result.status) << result.output;
        std::vector<std::string> files;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(cache, error))
        {
            struct stat status = {};
            ASSERT_EQ(0, stat(entry.path().c_str(), &status));
            files.push_back(entry.path().filename().string() + " " + std::to_string(status.st_ino) + " " +
                            std::to_string(status.st_mtim.tv_sec) + "." + std::to_string(status.st_mtim.tv_nsec));
        }
        std::sort(files.begin(), files.end());
        runs.push_back(files);
    }
    EXPECT_FALSE(runs[0].empty()) << cache;
    EXPECT_EQ(runs[0], runs[1]) << cache;
}

// "@" stands for the scratch folder.
INSTANTIATE_TEST_SUITE_P(
    Homes, ShellProcessShaderCache,
    ::testing::Values(ShaderCacheHome{"XdgCacheHome", "XDG_CACHE_HOME=@/xdg", "xdg/pellmora/MoxelShaderCache"},
                      ShaderCacheHome{"HomeCache", "XDG_CACHE_HOME= HOME=@/home",
                                      "home/.cache/pellmora/MoxelShaderCache"}),
    [](const ::testing::TestParamInfo<ShaderCacheHome>& info) { return std::string(info.param.name); });

TEST_F(ShellProcess, AHalfSizeTargetWithFourSamplesReachesTheScreenAsTheGoldenFrame)
{
    const std::string bundle = BundleWithoutCameras();
    const PngImage golden = ReadPng(std::string(SHELL_TEST_FOLDER) + "/Golden/HalfSizeTargetFourSamples.png");
    // Frame 0 is the first presented one: the shell's unpresented first
    // frame never reaches the screen and is not counted.
    for (const char* frame : {"0", "2"})
    {
        SCOPED_TRACE(frame);
        const std::string png = (std::filesystem::path(MakeEmptyDataFolder()) / "frame.png").string();
        const ProcessResult run =
            RunPellmora("-bundle " + bundle +
                        " -frames 3 -screen-size 64x48 -render-size 32x24 -msaa 4 -clear-color 0.2,0.4,0.6"
                        " -capture-frame " +
                        frame + " -capture-png " + png);
        ASSERT_EQ(0, run.status) << run.output;
        const PngImage image = ReadPng(png);
        ASSERT_EQ(64, image.width) << "the screen, not the target, is written";
        ASSERT_EQ(48, image.height);
        // The clear went into the multisample buffer, was resolved into the
        // target and copied to the screen: every pixel keeps the colour.
        const uint8_t expected[4] = {51, 102, 153, 255};
        for (size_t pixel = 0; pixel < image.rgba.size() / 4; ++pixel)
            for (int channel = 0; channel < 4; ++channel)
                ASSERT_EQ(expected[channel], image.rgba[pixel * 4 + channel]) << "pixel " << pixel;

        constexpr int kGoldenTolerance = 2;
        ASSERT_EQ(golden.rgba.size(), image.rgba.size());
        for (size_t at = 0; at < image.rgba.size(); ++at)
            ASSERT_NEAR(golden.rgba[at], image.rgba[at], kGoldenTolerance) << "byte " << at;
    }
}

TEST_F(ShellProcess, TheTestFrameDrawnIntoAHalfSizeTargetWithFourSamplesReachesTheScreenAsTheGoldenFrame)
{
    const std::string png = (std::filesystem::path(MakeEmptyDataFolder()) / "frame.png").string();
    const ProcessResult run = RunPellmora("-bundle " + BundleWithoutCameras() +
                                          " -frames 3 -screen-size 128x96 -render-size 64x48 -msaa 4 -test-frame"
                                          " -capture-frame 2 -capture-png " +
                                          png);
    ASSERT_EQ(0, run.status) << run.output;
    const PngImage image = ReadPng(png);
    ASSERT_EQ(128, image.width);
    ASSERT_EQ(96, image.height);
    // Positions are in 0..1 of the target with y up; the file's rows run top down.
    const auto pixel = [&](float x, float y) {
        const int column = static_cast<int>(x * static_cast<float>(image.width));
        const int row = image.height - 1 - static_cast<int>(y * static_cast<float>(image.height));
        const size_t at = (static_cast<size_t>(row) * static_cast<size_t>(image.width) + column) * 4;
        return std::vector<uint8_t>(image.rgba.begin() + static_cast<long>(at),
                                    image.rgba.begin() + static_cast<long>(at) + 4);
    };
    using L = TestFrameLayout;
    EXPECT_EQ((std::vector<uint8_t>{255, 0, 0, 255}), pixel(L::kTriangleCentre[0], L::kTriangleCentre[1]));
    EXPECT_EQ((std::vector<uint8_t>{0, 255, 0, 255}), pixel(L::kQuadCentre[0], L::kQuadCentre[1])) << "the flat quad";
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 255, 255}), pixel(L::kSquaresStart, L::kSquaresRow));
    for (int row = 0; row < L::kCheckerTexels; ++row)
        for (int column = 0; column < L::kCheckerTexels; ++column)
        {
            const uint8_t green = L::IsWhiteTexel(column, row) ? 255 : 0;
            EXPECT_EQ((std::vector<uint8_t>{255, green, 255, 255}),
                      pixel(L::TexelCentre(0, column), L::TexelCentre(1, row)))
                << "textured quad texel " << column << ", " << row;
        }
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 0, 255}), pixel(0.02f, 0.98f)) << "the background";

    constexpr int kGoldenTolerance = 2;
    const PngImage golden = ReadPng(std::string(SHELL_TEST_FOLDER) + "/Golden/TestFrameHalfSizeTargetFourSamples.png");
    ASSERT_EQ(golden.rgba.size(), image.rgba.size());
    for (size_t at = 0; at < image.rgba.size(); ++at)
        ASSERT_NEAR(golden.rgba[at], image.rgba[at], kGoldenTolerance) << "byte " << at;
}

namespace
{
void PrintTo(const RefusedCommandLine& refused, std::ostream* out) { *out << refused.arguments; }
}  // namespace

// Each line starts a player of its own, so the cases spread over the shards.
class ShellProcessRefusal : public StartupTest, public ::testing::WithParamInterface<RefusedCommandLine>
{
};

TEST_P(ShellProcessRefusal, ACommandLineThatDoesNotParseStopsTheRunBeforeTheEngineStartsWithOneLineAndStatusTwo)
{
    const RefusedCommandLine& c = GetParam();
    const SeparateStreamsResult run = RunPellmoraApart("-bundle " + CompleteBundle() + " " + c.arguments);
    EXPECT_EQ(kUsageStatus, run.status) << run.output << run.errors;
    EXPECT_EQ(std::string(c.refusal) + "\n", run.errors);
    EXPECT_EQ(std::string::npos, run.output.find("-> applicationDidFinishLaunching()")) << run.output;
}

INSTANTIATE_TEST_SUITE_P(CommandLines, ShellProcessRefusal, ::testing::ValuesIn(kRefusedCommandLines));

// -help lists the README's switches, in its order, one line each.
TEST_F(ShellProcess, HelpPrintsTheReadmesSwitchesOneLineEachAndExitsWithStatusZero)
{
    const std::vector<std::string> readme = ReadmeSwitches();
    ASSERT_GT(readme.size(), 1u);
    for (const char* help : {"-help", "--help", "-frames -5 -HELP"})
    {
        const SeparateStreamsResult run = RunPellmoraApart(help);
        EXPECT_EQ(0, run.status) << help << "\n" << run.errors;
        EXPECT_EQ("", run.errors) << help;
        std::vector<std::string> listed;
        std::istringstream lines(run.output);
        for (std::string line; std::getline(lines, line);)
            listed.push_back(line.substr(0, line.find(": ")));
        EXPECT_EQ(readme, listed) << help << "\n" << run.output;
    }
}

// The game's movement controller in the entrance: a tap is followed from the
// main camera into the scene and the floor it lands on is logged once, when
// the finger touches down; a tap on the sky above the floor finds nothing.
struct WalkTargetTap
{
    const char* touches;
    size_t floorLines;
};

void PrintTo(const WalkTargetTap& tap, std::ostream* out) { *out << tap.touches; }

class ShellProcessWalkTarget : public StartupTest, public ::testing::WithParamInterface<WalkTargetTap>
{
};

TEST_P(ShellProcessWalkTarget, ATapOverTheFloorLogsTheFloorAsTheWalkTargetAndOneOverEmptySpaceLogsNone)
{
    const WalkTargetTap& tap = GetParam();
    const ProcessResult run =
        RunPellmora("-bundle " + CompleteBundle() + " -level Entrance -frames 4 -touches " + tap.touches);
    EXPECT_EQ(0, run.status) << run.output;
    size_t lines = 0;
    for (size_t at = run.output.find("Walk target: "); at != std::string::npos;
         at = run.output.find("Walk target: ", at + 1))
    {
        EXPECT_EQ(0u, run.output.compare(at, 19, "Walk target: Floor\n")) << run.output;
        ++lines;
    }
    EXPECT_EQ(tap.floorLines, lines) << run.output;
    EXPECT_EQ(std::string::npos, run.output.find("Stale touch")) << run.output;
}

INSTANTIATE_TEST_SUITE_P(Taps, ShellProcessWalkTarget,
                         ::testing::Values(WalkTargetTap{"568,600@1", 1}, WalkTargetTap{"100,620@2", 1},
                                           WalkTargetTap{"568,40@1", 0}, WalkTargetTap{"568,600@9", 0}));

// Taps in the entrance land on the room's box colliders, found through the
// physics manager, and through the doorway on the verge across the street.
// The counter's tap and the floor's tap just before it
// cross the trigger zone where customers queue: ray casts hit triggers, but
// the zone lies on the layer that the walk's default mask leaves out, so
// they pass through it.
TEST_F(ShellProcess, TapsInTheEntranceFindTheFloorCounterShelfDoorAndVergeThroughTheQueueZone)
{
    const struct
    {
        const char* touch;
        const char* target;
    } cases[] = {
        {"568,600", "Floor"}, {"800,395", "Counter"}, {"460,359", "Arrivals"},
        {"651,361", "Door"},  {"800,450", "Floor"},   {"608,335", "Street Verge"},
    };
    std::string touches;
    std::string expected;
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        touches += (i == 0 ? "" : ",") + std::string(cases[i].touch) + "@" + std::to_string(1 + 2 * i);
        expected += std::string("Walk target: ") + cases[i].target + "\n";
    }
    const std::string bundle = CompleteBundle();
    const ProcessResult run = RunPellmora("-bundle " + bundle + " -level Entrance -frames 14 -touches " + touches);
    EXPECT_EQ(0, run.status) << run.output;
    std::string logged;
    for (size_t at = run.output.find("Walk target: "); at != std::string::npos;
         at = run.output.find("Walk target: ", at + 1))
        logged += run.output.substr(at, run.output.find('\n', at) + 1 - at);
    EXPECT_EQ(expected, logged) << run.output;
    EXPECT_EQ(std::string::npos, run.output.find("QueueZone")) << run.output;
}

// A touches file with a line that is no tap stops the run before the engine
// starts, naming the file and the line.
TEST_F(ShellProcess, ATouchesFileLineThatIsNoTapRefusesTheRunNamingTheFileAndTheLine)
{
    // The bundle first: making a test's folder again empties it.
    const std::string bundle = CompleteBundle();
    const std::string file = (std::filesystem::path(MakeEmptyDataFolder()) / "day.touches").string();
    std::ofstream(file) << "# a day\n568,600@1\n568,600@x\n";
    const SeparateStreamsResult run = RunPellmoraApart("-bundle " + bundle + " -touches-file " + file);
    EXPECT_EQ(kUsageStatus, run.status) << run.output << run.errors;
    EXPECT_EQ("-touches-file needs a file of <x>,<y>@<frame> lines on the 1136x640 screen (line 3 is '568,600@x'), "
              "not '" +
                  file + "'\n",
              run.errors);
}

// The touch-downs of a run written with -record-touches replay from the file
// as the same taps: the entrance's walk goes to the same floor at the same
// frame, beside a tap of -touches.
TEST_F(ShellProcess, ARecordedRunsTapsReplayFromTheFileBesideThoseOfTouches)
{
    const std::string bundle = CompleteBundle();
    const std::string file = (std::filesystem::path(MakeEmptyDataFolder()) / "day.touches").string();
    const ProcessResult recorded = RunPellmora("-bundle " + bundle +
                                               " -level Entrance -frames 8 -touches 568,600@1,100,620@5 "
                                               "-record-touches " +
                                               file);
    ASSERT_EQ(0, recorded.status) << recorded.output;
    std::ifstream written(file);
    EXPECT_EQ("568,600@1\n100,620@5\n",
              std::string(std::istreambuf_iterator<char>(written), std::istreambuf_iterator<char>()));

    const ProcessResult replayed =
        RunPellmora("-bundle " + bundle + " -level Entrance -frames 8 -touches 800,395@3 -touches-file " + file);
    EXPECT_EQ(0, replayed.status) << replayed.output;
    std::string logged;
    for (size_t at = replayed.output.find("Walk target: "); at != std::string::npos;
         at = replayed.output.find("Walk target: ", at + 1))
        logged += replayed.output.substr(at, replayed.output.find('\n', at) + 1 - at);
    EXPECT_EQ("Walk target: Floor\nWalk target: Counter\nWalk target: Floor\n", logged) << replayed.output;
}

// A tap on the floor sets the entrance's customer walking: the path to the
// tapped point on the baked navigation mesh is found and its corners
// counted, one line after the walk target's.
TEST_F(ShellProcess, ATapOnTheFloorFindsTheCustomersPathOnTheBakedNavigationMesh)
{
    const ProcessResult run =
        RunPellmora("-bundle " + CompleteBundle() + " -level Entrance -frames 4 -touches 568,600@1");
    EXPECT_EQ(0, run.status) << run.output;
    const size_t target = run.output.find("Walk target: Floor\n");
    ASSERT_NE(std::string::npos, target) << run.output;
    const size_t path = run.output.find("Walk path: ", target);
    ASSERT_NE(std::string::npos, path) << run.output;
    // From the arrivals to the floor before the camera nothing stands in the way.
    EXPECT_EQ(0u, run.output.compare(path, 21, "Walk path: 2 corners\n")) << run.output;
    EXPECT_EQ(std::string::npos, run.output.find("No walk path")) << run.output;
}

// The player's walk owns the entrance's customer until it arrives; the
// queue, which set off with both customers at the start, takes it on from
// where the walk left it. Steered by both at once, it never arrived.
TEST_F(ShellProcess, ACustomerThePlayerSendsWalksThereFirstAndThenOnToTheQueue)
{
    // Past the queue's eight seconds at a thirtieth of a second a frame.
    const ProcessResult run =
        RunPellmora("-bundle " + CompleteBundle() + " -level Entrance -batchmode -frames 300 -touches 568,600@1");
    EXPECT_EQ(0, run.status) << run.output;
    size_t at = 0;
    for (const char* line :
         {"Walk target: Floor\n", "Arrived at ", "Customer walks on to the queue\n", "Queued Customer at "})
    {
        at = run.output.find(line, at);
        ASSERT_NE(std::string::npos, at) << line << " in order in\n" << run.output;
    }
    for (const char* once : {"Walk target: ", "Arrived at ", "walks on to the queue"})
    {
        const size_t first = run.output.find(once);
        EXPECT_EQ(std::string::npos, run.output.find(once, first + 1)) << once << " twice in\n" << run.output;
    }
}

// The service counter: a tap on the bell is a press and release over it,
// which the mouse messages turn into the bell's ring; the ring event's
// stored call brings the clerk to counter 2. A tap beside the bell, or one
// the run ends before, rings nothing.
TEST_F(ShellProcess, ATapOnTheServiceBellCallsTheClerkThroughTheBellsStoredCall)
{
    struct Case
    {
        const char* touches;
        bool rings;
    };
    const Case cases[] = {{"568,320@3", true}, {"100,100@3", false}, {"568,320@9", false}};
    const std::string bundle = CompleteBundle();
    for (const Case& c : cases)
    {
        const ProcessResult run =
            RunPellmora("-bundle " + bundle + " -level ServiceBell -frames 6 -touches " + c.touches);
        EXPECT_EQ(0, run.status) << c.touches << "\n" << run.output;
        const size_t ring = run.output.find("The service bell rings\n");
        const size_t served = run.output.find("Clerk serves counter 2\n");
        EXPECT_EQ(c.rings, ring != std::string::npos) << c.touches << "\n" << run.output;
        EXPECT_EQ(c.rings, served != std::string::npos && served > ring) << c.touches << "\n" << run.output;
    }
}

TEST_F(ShellProcess, AFrameThatCannotBeWrittenEndsWithStatusOne)
{
    const ProcessResult run =
        RunPellmora("-bundle " + CompleteBundle() + " -capture-png /nonexistent-folder/frame.png");
    EXPECT_EQ(1, run.status) << run.output;
    EXPECT_NE(std::string::npos, run.output.find("cannot be opened for writing")) << run.output;
}

struct FailedStartCase
{
    const char* name;
    bool withData;
    MainDataContent content;
    int status;
    const char* expectedLines;
    const char* environment = "";
};

void PrintTo(const FailedStartCase& failed, std::ostream* out) { *out << failed.name; }

class ShellProcessFailure : public StartupTest, public ::testing::WithParamInterface<FailedStartCase>
{
};

TEST_P(ShellProcessFailure, AFailedStageEndsWithItsLineAndStatus)
{
    const FailedStartCase& failed = GetParam();
    const std::string bundle = failed.withData ? MakeBundle(failed.content) : MakeBundleWithoutData();
    const ProcessResult run = RunPellmora("-bundle " + bundle, failed.environment);
    EXPECT_EQ(failed.status, run.status) << run.output;
    EXPECT_NE(std::string::npos, run.output.find(failed.expectedLines)) << run.output;
}

// The fatal start lines are the engine console's, on standard output; the
// shell's usage lines are the ones on standard error.
TEST_F(ShellProcess, AFailedStartPrintsItsLineOnStandardOutputWithTheEnginesConsole)
{
    const SeparateStreamsResult run = RunPellmoraApart("-bundle " + MakeBundleWithoutData());
    EXPECT_EQ(1, run.status) << run.output << run.errors;
    EXPECT_NE(std::string::npos, run.output.find("No mainData file was found, quitting player!\n   engine "
                                                 "intialization failed\n"))
        << run.output;
    EXPECT_EQ("", run.errors);
}

// Without a display SDL has no video: the shell says so on standard error
// and the run goes on headless.
TEST_F(ShellProcess, AWindowThatCannotOpenIsAWarningOnStandardErrorAndTheRunGoesOnHeadless)
{
    const SeparateStreamsResult run = RunPellmoraApart("-bundle " + CompleteBundle() + " -window -frames 1",
                                                       "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11");
    EXPECT_EQ(0, run.status) << run.output << run.errors;
    EXPECT_EQ("-window: no SDL window could be opened; running headless\n", run.errors);
    EXPECT_NE(std::string::npos, run.output.find("-> applicationWillTerminate()\n")) << run.output;
}

constexpr int kAbortStatus = 128 + 6;

INSTANTIATE_TEST_SUITE_P(
    Stages, ShellProcessFailure,
    ::testing::Values(FailedStartCase{"NoMainData", false, MainDataContent::kComplete, 1,
                                      "No mainData file was found, quitting player!\n   engine intialization failed\n"},
                      FailedStartCase{"FirstManagerMissing", true, MainDataContent::kWithoutPlayerSettings, 1,
                                      "PlayerInitEngineNoGraphics settings: Could..... not preload global game "
                                      "manager #0   i=0\n   engine intialization failed\n"},
                      // No EGL vendor library: no OpenGL ES context of any version, so no
                      // rendering API, and reading it fails its assertion during launch.
                      FailedStartCase{"NoGraphicsDriver", true, MainDataContent::kComplete, kAbortStatus,
                                      "Assertion failed: [MoxelAppController renderingAPI] called before "
                                      "[MoxelAppController selectRenderingApi]",
                                      "__EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent"}),
    [](const ::testing::TestParamInfo<FailedStartCase>& info) { return std::string(info.param.name); });
