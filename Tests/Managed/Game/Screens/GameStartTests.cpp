// The game as a player starts it: the program's own start-up in a scratch
// home folder goes from the boot screen to the title, whose curtains open
// onto the stage, and a tap on Play opens the first story with its first
// picture and dialog line; the run leaves the profiles with story 1 passed
// and the title's start counted once.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "Tests/Runtime/FileSystem/ScratchFolder.h"
#include "Tests/Support/CapturedFrame.h"

namespace
{
constexpr int kTolerance = 6;
// The title's stage camera clears to this blue; the curtains are dark red.
constexpr Rgb kTitleStage{41, 77, 115};
constexpr Rgb kCurtain{140, 20, 26};
// The common atlas' dialog frame fill, the story's dialog box.
constexpr Rgb kDialogFill{252, 242, 218};

struct GameRun
{
    int status = -1;
    std::filesystem::path home;
    Frame frame;
};

std::filesystem::path ScratchHome(const std::string& name)
{
    const std::filesystem::path home =
        std::filesystem::path(::testing::TempDir()) / ("pellmora-gamestart-" + std::to_string(getpid()) + name);
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home);
    return home;
}

// One run of the program with its home, data and configuration folders in
// the home folder given.
GameRun RunGameIn(const std::filesystem::path& home, const std::string& arguments, int capturedFrame)
{
    GameRun run;
    run.home = home;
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

GameRun RunGame(const std::string& name, const std::string& arguments, int capturedFrame)
{
    return RunGameIn(ScratchHome(name), arguments, capturedFrame);
}

std::filesystem::path ProfileFolder(const std::filesystem::path& home)
{
    return home / "data" / "pellmora" / "Documents" / "Data";
}

std::string Preferences(const std::filesystem::path& home)
{
    return ScratchFolder::Read(home / "config" / "pellmora" / "playerprefs");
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
    ASSERT_EQ(0, run.status) << ScratchFolder::Read(run.home / "output.txt");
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
    const std::string output = ScratchFolder::Read(run.home / "output.txt");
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
    const std::filesystem::path data = ProfileFolder(run.home);
    for (const char* profile :
         {"playerprofile.xml", "LevelProfile.xml", "ShopProfile.xml", "StoryProfile.xml", "AchievementProfile.xml"})
        EXPECT_TRUE(std::filesystem::exists(data / profile)) << profile;
    const std::string stories = ScratchFolder::Read(data / "StoryProfile.xml");
    const size_t first = stories.find("<Story ID=\"1\">");
    ASSERT_NE(std::string::npos, first) << stories;
    const std::string passed = "<HasPass>1</HasPass>";
    EXPECT_EQ(passed, stories.substr(stories.find("<HasPass>", first), passed.size())) << stories;
    const std::string preferences = Preferences(run.home);
    EXPECT_NE(std::string::npos, preferences.find("\nLaunchCount i 1\n")) << preferences;
    EXPECT_NE(std::string::npos, preferences.find("\nStoryID i 1\n")) << preferences;
}
// The boot screen forgets the menu's page and the title's mark of a story
// opened from its special panel.
TEST(GameStart, TheBootScreenDeletesTheStoredPageAndSpecialMarks)
{
    const GameRun run = RunGame("boot-marks", "-frames 3 -pref Page=4 -pref Special=1", 2);
    ASSERT_EQ(0, run.status);
    const std::string preferences = Preferences(run.home);
    EXPECT_EQ(std::string::npos, preferences.find("\nPage ")) << preferences;
    EXPECT_EQ(std::string::npos, preferences.find("\nSpecial ")) << preferences;
}
// Every start of the title counts once more, and a stored sound setting
// other than 0 is shown as on and saved as 1 at the next start.
TEST(GameStart, EachTitleStartCountsAndAStoredSoundOfFiveIsSavedAsOne)
{
    const std::filesystem::path home = ScratchHome("restart");
    constexpr int kTitleStarted = 70;
    ASSERT_EQ(0, RunGameIn(home, "-frames " + std::to_string(kTitleStarted), kTitleStarted).status);
    const std::filesystem::path profile = ProfileFolder(home) / "playerprofile.xml";
    std::string text = ScratchFolder::Read(profile);
    const std::string on = "<Sound>1</Sound>";
    const size_t sound = text.find(on);
    ASSERT_NE(std::string::npos, sound) << text;
    text.replace(sound, on.size(), "<Sound>5</Sound>");
    std::ofstream(profile, std::ios::binary | std::ios::trunc) << text;

    ASSERT_EQ(0, RunGameIn(home, "-frames " + std::to_string(kTitleStarted), kTitleStarted).status);
    EXPECT_NE(std::string::npos, ScratchFolder::Read(profile).find(on)) << ScratchFolder::Read(profile);
    EXPECT_NE(std::string::npos, Preferences(home).find("\nLaunchCount i 2\n")) << Preferences(home);
}
// The text tables hold no Chinese texts, so in Chinese every line count of
// the story reads as empty text: each picture counts as one without lines,
// with a warning naming its key, and the story still reaches its end and
// the level-select menu loads.
TEST(GameStart, AStoryWhoseLineCountsAreEmptyPassesItsPicturesAndLeaves)
{
    const std::filesystem::path home = ScratchHome("chinese");
    ASSERT_EQ(0, RunGameIn(home, "-frames 70", 69).status);
    const std::filesystem::path profile = ProfileFolder(home) / "playerprofile.xml";
    std::string text = ScratchFolder::Read(profile);
    const std::string english = "<Language>EN</Language>";
    const size_t language = text.find(english);
    ASSERT_NE(std::string::npos, language) << text;
    text.replace(language, english.size(), "<Language>CN</Language>");
    std::ofstream(profile, std::ios::binary | std::ios::trunc) << text;

    ASSERT_EQ(0, RunGameIn(home, "-frames 450 -touches 568,470@120", 449).status);
    const std::string output = ScratchFolder::Read(home / "output.txt");
    for (const char* key : {"story1-1-0", "story1-2-0", "story1-3-0"})
    {
        const std::string warning = std::string("StoryScene: the line count '' of '") + key + "' is no decimal integer";
        const size_t first = output.find(warning);
        EXPECT_NE(std::string::npos, first) << key << "\n" << output;
        EXPECT_EQ(std::string::npos, output.find(warning, first + 1)) << "one warning for " << key;
    }
    EXPECT_EQ(std::string::npos, output.find("Level 'NewMenu' (-1) couldn't be loaded")) << output;
}
// The sound switch on the settings panel, which Settings opens once the
// curtains are open, tapped once the panel's click guard is over: the
// profile saves the sound as off and both halves show the other state,
// against the same panel left alone.
TEST(GameStart, TheSoundSwitchTurnsTheSoundOffAndShowsIt)
{
    constexpr int kSwitchX = 508;
    constexpr int kSwitchY = 220;
    const std::string openSettings = "-frames 150 -touches 948,580@110";
    const GameRun opened = RunGameIn(ScratchHome("settings"), openSettings, 145);
    ASSERT_EQ(0, opened.status);
    const std::filesystem::path home = ScratchHome("sound");
    const GameRun run = RunGameIn(home, openSettings + ",508,220@135", 145);
    ASSERT_EQ(0, run.status) << ScratchFolder::Read(home / "output.txt");
    EXPECT_NE(std::string::npos, ScratchFolder::Read(ProfileFolder(home) / "playerprofile.xml").find("<Sound>0</Sound>"));
    ASSERT_EQ(opened.frame.width, run.frame.width);
    // The halves differ in their rims, 26 to 32 pixels left of their middles.
    for (const int middle : {kSwitchX, kSwitchX + 70})
    {
        int changed = 0;
        for (int x = middle - 32; x <= middle - 26; ++x)
        {
            const Rgb before = opened.frame.At(x, kSwitchY);
            const Rgb after = run.frame.At(x, kSwitchY);
            changed += before.r != after.r || before.g != after.g || before.b != after.b;
        }
        EXPECT_GT(changed, 0) << "the rim of the switch's half about " << middle;
    }
}
// A tap on the dialog shows the picture's second line in place of the
// first: the box keeps its place and only its text changes.
TEST(GameStart, ATapOnTheDialogShowsTheNextLine)
{
    const GameRun tapped = RunGame("next", "-frames 240 -touches 568,470@120,568,560@228", 235);
    ASSERT_EQ(0, tapped.status) << ScratchFolder::Read(tapped.home / "output.txt");
    const Frame& first = StoryRun().frame;
    ASSERT_EQ(first.width, tapped.frame.width);
    int changed = 0;
    for (int y = 500; y < 600; ++y)
        for (int x = 100; x < 1036; ++x)
        {
            const Rgb a = first.At(x, y);
            const Rgb b = tapped.frame.At(x, y);
            changed += a.r != b.r || a.g != b.g || a.b != b.b;
        }
    EXPECT_GT(changed, 0) << "the line's text changes";
    const Probe box{"the dialog box, low on the screen", 200, 600, kDialogFill, kTolerance};
    ExpectProbes(tapped.frame, &box, &box + 1);
}

// Skip leaves at once: the loading picture shows and the story leads on
// to the level-select menu, which the engine loads.
TEST(GameStart, SkipShowsTheLoadingPictureAndAsksForTheMenu)
{
    const GameRun run = RunGame("skip", "-frames 320 -touches 568,470@120,1048,58@240", 300);
    const std::string output = ScratchFolder::Read(run.home / "output.txt");
    ASSERT_EQ(0, run.status) << output;
    EXPECT_EQ(std::string::npos, output.find("Level 'NewMenu' (-1) couldn't be loaded")) << output;
}
}  // namespace
