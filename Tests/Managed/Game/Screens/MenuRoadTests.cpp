// The whole road on recorded taps from a fresh home folder: the boot
// screen, the title's Play, the first story skipped, then the menu with
// its tutorial's six pages tapped through, the reward closed, level 1-1
// chosen and played. The menu frame and the profile left behind show what
// the player did.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "Tests/Runtime/FileSystem/ScratchFolder.h"
#include "Tests/Support/CapturedFrame.h"

namespace
{
namespace fs = std::filesystem;

// Play on the title, then the story's skip button.
constexpr const char* kToTheMenu = "568,470@120,1040,40@240";
// The tutorial's next button for the twelve lines of its six pages (three,
// then two each, then one), from frame 420 on; then the reward's OK, level
// 1-1 and the detail panel's Play.
std::string ThroughTheMenu()
{
    std::string touches = kToTheMenu;
    for (int tap = 0; tap < 12; ++tap)
        touches += ",897,518@" + std::to_string(420 + 15 * tap);
    return touches + ",568,390@610,248,300@640,718,478@680";
}

// After the tap on level 1-1 at 640, before Play at 680.
constexpr int kDetailFrame = 650;
constexpr int kPictureTolerance = 16;

struct ProgramRun
{
    int status = -1;
    fs::path home;
    Frame frame;
    std::string output;
};

ProgramRun RunProgram(const std::string& name, const std::string& touches, int frames, int capturedFrame)
{
    ProgramRun run;
    run.home = fs::path(::testing::TempDir()) / ("pellmora-menu-road-" + std::to_string(getpid()) + name);
    fs::remove_all(run.home);
    fs::create_directories(run.home);
    const fs::path png = run.home / "frame.png";
    const std::string command = "HOME=" + run.home.string() + " XDG_DATA_HOME=" + (run.home / "data").string() +
                                " XDG_CONFIG_HOME=" + (run.home / "config").string() +
                                " XDG_CACHE_HOME=" + (run.home / "cache").string() + " " + PELLMORA_EXECUTABLE +
                                " -frames " + std::to_string(frames) + " -touches " + touches + " -capture-frame " +
                                std::to_string(capturedFrame) + " -capture-png " + png.string() + " > " +
                                (run.home / "output.txt").string() + " 2>&1";
    run.status = std::system(command.c_str());
    run.frame = ReadPng(png.string());
    run.output = ScratchFolder::Read(run.home / "output.txt");
    return run;
}

bool Darker(const Rgb& pixel, const Rgb& than, int by)
{
    return pixel.r + by <= than.r && pixel.g + by <= than.g && pixel.b + by <= than.b;
}

TEST(MenuRoad, TheMenuOpensOnTheFirstChapterWithItsTutorialOverTheFilter)
{
    const ProgramRun run = RunProgram("menu", kToTheMenu, 401, 400);
    ASSERT_EQ(0, run.status) << run.output;
    ASSERT_EQ(1136, run.frame.width);
    // The menu's backdrop without the filter, and the buttons' fill.
    constexpr Rgb kBackdrop{237, 214, 168};
    const Rgb page = run.frame.At(568, 170);
    EXPECT_TRUE(Darker(page, kBackdrop, 40))
        << "the filter tints the page: " << page.r << "," << page.g << "," << page.b;
    // Level 1-1 is open, 1-2 carries its lock where 1-1 shows its fill.
    const Rgb open = run.frame.At(248, 335);
    const Rgb locked = run.frame.At(408, 335);
    EXPECT_GT(std::abs(open.r - locked.r) + std::abs(open.g - locked.g) + std::abs(open.b - locked.b), 60)
        << "the lock over level 1-2";
    const Rgb lockedToo = run.frame.At(888, 335);
    EXPECT_EQ(locked.r, lockedToo.r);
    EXPECT_EQ(locked.g, lockedToo.g);
    EXPECT_EQ(locked.b, lockedToo.b);
    // The tutorial's character stands left of its box: the blue of its
    // cloth, nearer than the filter, not the tinted backdrop.
    const Rgb zidi = run.frame.At(108, 360);
    EXPECT_GT(zidi.b, zidi.r + 60) << "Zidi: " << zidi.r << "," << zidi.g << "," << zidi.b;
    // Every caption of the menu and the title names a key of the text sheets.
    EXPECT_EQ(std::string::npos, run.output.find("TextManager: no text has the key")) << run.output;
}

TEST(MenuRoad, TheTutorialsRewardAndAPlayedLevelAreKeptInTheProfile)
{
    const ProgramRun run = RunProgram("play", ThroughTheMenu(), 800, kDetailFrame);
    ASSERT_EQ(0, run.status) << run.output;
    // Level 1-1's detail panel before Play: its week's stage picture (the
    // pavement under the shop front) and the first customer's portrait (the
    // boy's face), not the panel's fill.
    ASSERT_EQ(1136, run.frame.width);
    const struct
    {
        const char* what;
        int x, y;
        Rgb colour;
    } shown[] = {{"the stage picture's pavement", 300, 355, {128, 120, 112}},
                 {"the portrait's face", 388, 446, {240, 200, 160}}};
    for (const auto& probe : shown)
    {
        const Rgb pixel = run.frame.At(probe.x, probe.y);
        EXPECT_NEAR(probe.colour.r, pixel.r, kPictureTolerance) << probe.what;
        EXPECT_NEAR(probe.colour.g, pixel.g, kPictureTolerance) << probe.what;
        EXPECT_NEAR(probe.colour.b, pixel.b, kPictureTolerance) << probe.what;
    }
    const fs::path data = run.home / "data" / "pellmora" / "Documents" / "Data";
    const std::string player = ScratchFolder::Read(data / "playerprofile.xml");
    EXPECT_NE(std::string::npos, player.find("<TutorialMenu>1</TutorialMenu>")) << player;
    EXPECT_NE(std::string::npos, player.find("<GetBonusMenu>1</GetBonusMenu>")) << player;
    const std::string shop = ScratchFolder::Read(data / "ShopProfile.xml");
    EXPECT_NE(std::string::npos, shop.find("<myJewel>8</myJewel>")) << shop;
    const std::string stories = ScratchFolder::Read(data / "StoryProfile.xml");
    const size_t first = stories.find("<Story ID=\"1\">");
    ASSERT_NE(std::string::npos, first) << stories;
    EXPECT_EQ("<HasPass>1", stories.substr(stories.find("<HasPass>", first), 10)) << stories;
    const std::string preferences = ScratchFolder::Read(run.home / "config" / "pellmora" / "playerprefs");
    EXPECT_NE(std::string::npos, preferences.find("\nSelectedLevel i 1\n")) << preferences;
    EXPECT_NE(std::string::npos, preferences.find("\nPage i 0\n")) << preferences;
    // The play button leads on to the first level's scene, which the build holds.
    EXPECT_EQ(std::string::npos, run.output.find("couldn't be loaded")) << run.output;
}
}  // namespace
