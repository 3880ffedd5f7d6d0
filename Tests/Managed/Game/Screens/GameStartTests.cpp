// The game as a player starts it: the program's own start-up in a scratch
// home folder goes from the boot screen to the title, whose curtains open
// onto the stage, and a tap on Play opens the first story with its first
// picture and dialog line; the run leaves the profiles with story 1 passed
// and the title's start counted once.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "Tests/Support/CapturedFrame.h"

namespace
{
constexpr int kTolerance = 6;
// The title's stage camera clears to this blue; the curtains are dark red.
constexpr Rgb kTitleStage{41, 77, 115};
constexpr Rgb kCurtain{140, 20, 26};
// The common atlas' dialog frame fill, the story's dialog box.
constexpr Rgb kDialogFill{252, 242, 218};

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct GameRun
{
    int status = -1;
    std::filesystem::path home;
    Frame frame;
};

// One run of the program with its home, data and configuration folders in
// a scratch folder of its own.
GameRun RunGame(const std::string& name, const std::string& arguments, int capturedFrame)
{
    GameRun run;
    run.home = std::filesystem::path(::testing::TempDir()) / ("pellmora-gamestart-" + std::to_string(getpid()) + name);
    std::filesystem::remove_all(run.home);
    std::filesystem::create_directories(run.home);
    const std::filesystem::path png = run.home / "frame.png";
    const std::string command = "HOME=" + run.home.string() + " XDG_DATA_HOME=" + (run.home / "data").string() +
                                " XDG_CONFIG_HOME=" + (run.home / "config").string() +
                                " XDG_CACHE_HOME=" + (run.home / "cache").string() + " " + PELLMORA_EXECUTABLE + " " +
                                arguments + " -capture-frame " + std::to_string(capturedFrame) + " -capture-png " +
                                png.string() + " > " + (run.home / "output.txt").string() + " 2>&1";
    run.status = std::system(command.c_str());
    run.frame = ReadPng(png.string());
    return run;
}

// The title 125 frames in: the boot screen's two seconds, then 1.5 s of
// curtains opening.
const GameRun& TitleRun()
{
    static const GameRun run = RunGame("title", "-frames 130", 125);
    return run;
}

// Play tapped at frame 120; the curtains close for 2 s, then the story's
// first picture fades in and its first line shows half a second later.
const GameRun& StoryRun()
{
    static const GameRun run = RunGame("story", "-frames 240 -touches 568,470@120", 235);
    return run;
}

TEST(GameStart, TheTitlesCurtainsOpenOntoTheStageAndStayOnlyAtTheSides)
{
    const GameRun& run = TitleRun();
    ASSERT_EQ(0, run.status) << ReadFile(run.home / "output.txt");
    ASSERT_EQ(1136, run.frame.width);
    const Probe probes[] = {
        {"the left curtain", 20, 320, kCurtain, kTolerance},
        {"the right curtain", 1115, 320, kCurtain, kTolerance},
        {"the stage left of the middle", 300, 200, kTitleStage, kTolerance},
        {"the stage right of the middle", 836, 200, kTitleStage, kTolerance},
    };
    ExpectProbes(run.frame, std::begin(probes), std::end(probes));
}

TEST(GameStart, PlayOnAFreshProfileOpensTheFirstStoryWithItsFirstLine)
{
    const GameRun& run = StoryRun();
    const std::string output = ReadFile(run.home / "output.txt");
    ASSERT_EQ(0, run.status) << output;
    EXPECT_EQ(std::string::npos, output.find("couldn't be loaded")) << output;
    ASSERT_EQ(1136, run.frame.width);
    const Probe probes[] = {
        {"the dialog box, low on the screen", 200, 600, kDialogFill, kTolerance},
        {"the dialog box, right of its line", 1000, 520, kDialogFill, kTolerance},
    };
    ExpectProbes(run.frame, std::begin(probes), std::end(probes));
}

TEST(GameStart, TheRunLeavesStoryOnePassedAndTheTitlesStartCountedOnce)
{
    const GameRun& run = StoryRun();
    ASSERT_EQ(0, run.status);
    const std::filesystem::path data = run.home / "data" / "pellmora" / "Documents" / "Data";
    for (const char* profile :
         {"playerprofile.xml", "LevelProfile.xml", "ShopProfile.xml", "StoryProfile.xml", "AchievementProfile.xml"})
        EXPECT_TRUE(std::filesystem::exists(data / profile)) << profile;
    const std::string stories = ReadFile(data / "StoryProfile.xml");
    const size_t first = stories.find("<Story ID=\"1\">");
    ASSERT_NE(std::string::npos, first) << stories;
    const std::string passed = "<HasPass>1</HasPass>";
    EXPECT_EQ(passed, stories.substr(stories.find("<HasPass>", first), passed.size())) << stories;
    const std::string preferences = ReadFile(run.home / "config" / "pellmora" / "playerprefs");
    EXPECT_NE(std::string::npos, preferences.find("\nLaunchCount i 1\n")) << preferences;
    EXPECT_NE(std::string::npos, preferences.find("\nStoryID i 1\n")) << preferences;
}
}  // namespace
