// The shop's marble toy as the program runs it from the built data: the fan
// lifts the third marble up through the one-way ledge, a tap on the drop
// lever fires the flipper and drops the fourth marble, and every marble
// lands in a cup; what the toy logs is the same in every run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// The lever beside the toy's frame on the 1136x640 headless screen, tapped
// once the third marble has risen through the ledge; every marble is in a
// cup by the end of the longer run.
const char* const kLeverTap = "-touches 710,315@60";
constexpr int kFramesToTheCups = 400;
// The first marble lands within a second; taps elsewhere need no longer.
constexpr int kFramesToTheFirstCup = 60;

// The toy's own log lines, in the order the run printed them.
std::vector<std::string> ToyLines(const std::string& output)
{
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
    {
        if (line.starts_with("Marble ") || line.starts_with("Toy tapped: ") || line == "Flipper fires")
            lines.push_back(line);
    }
    return lines;
}

// One headless run in the shop with its home, data and configuration in a
// scratch folder of its own; what it printed. What the toy logs is the
// subject, not its picture, so the run draws on the null device
// (-batchmode) and spends no time rasterising frames.
std::string RunTheShop(const std::string& name, int frames, const std::string& arguments)
{
    const std::filesystem::path home =
        std::filesystem::path(::testing::TempDir()) / ("pellmora-marbletoy-" + std::to_string(getpid()) + name);
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home);
    const std::filesystem::path output = home / "output.txt";
    const std::string command = "HOME=" + home.string() + " XDG_DATA_HOME=" + (home / "data").string() +
                                " XDG_CONFIG_HOME=" + (home / "config").string() +
                                " XDG_CACHE_HOME=" + (home / "cache").string() + " " + PELLMORA_EXECUTABLE +
                                " -level Store -batchmode -frames " + std::to_string(frames) + " " + arguments + " > " +
                                output.string() + " 2>&1";
    EXPECT_EQ(0, std::system(command.c_str())) << command;
    std::ifstream in(output);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

size_t IndexOf(const std::vector<std::string>& lines, const std::string& prefix)
{
    for (size_t i = 0; i < lines.size(); ++i)
    {
        if (lines[i].starts_with(prefix))
            return i;
    }
    return lines.size();
}

TEST(MarbleToy, TheLedgeTheFlipperAndTheCupsLogInOrderTheSameWayEveryRun)
{
    // The two runs are processes of their own with homes of their own, so
    // they run side by side.
    auto secondRun = std::async(std::launch::async, RunTheShop, "second", kFramesToTheCups, kLeverTap);
    const std::vector<std::string> first = ToyLines(RunTheShop("first", kFramesToTheCups, kLeverTap));
    const size_t rise = IndexOf(first, "Marble 3 passes up through the Ledge");
    const size_t tap = IndexOf(first, "Toy tapped: Drop Lever");
    const size_t fires = IndexOf(first, "Flipper fires");
    ASSERT_LT(fires, first.size()) << ::testing::PrintToString(first);
    EXPECT_LT(rise, tap);
    EXPECT_EQ(tap + 1, fires);
    EXPECT_EQ(1, std::count(first.begin(), first.end(), "Toy tapped: Drop Lever"));
    EXPECT_EQ(1, std::count(first.begin(), first.end(), "Flipper fires"));
    for (const char* marble : {"Marble 1 ", "Marble 2 ", "Marble 3 ", "Marble 4 "})
    {
        const size_t landing = IndexOf(first, std::string(marble) + "lands in Cup ");
        EXPECT_LT(landing, first.size()) << marble << ::testing::PrintToString(first);
    }
    EXPECT_GT(IndexOf(first, "Marble 4 lands in Cup "), tap);

    EXPECT_EQ(first, ToyLines(secondRun.get()));
}

// Taps elsewhere, or none, leave the fourth marble where it is and the
// flipper's motor off: nothing of either is logged, while the marbles on
// the board still land.
TEST(MarbleToy, WithoutATapOnTheLeverNoMarbleIsDropped)
{
    const struct
    {
        const char* name;
        const char* arguments;
    } cases[] = {
        {"untapped", ""},
        // The toy's board left of the lever, then the counter below the toy.
        {"elsewhere", "-touches 660,350@2,740,450@4"},
    };
    std::vector<std::future<std::string>> runs;
    for (const auto& run : cases)
        runs.push_back(std::async(std::launch::async, RunTheShop, run.name, kFramesToTheFirstCup, run.arguments));
    for (size_t i = 0; i < runs.size(); ++i)
    {
        SCOPED_TRACE(cases[i].name);
        const std::vector<std::string> lines = ToyLines(runs[i].get());
        EXPECT_EQ(lines.size(), IndexOf(lines, "Toy tapped: "));
        EXPECT_EQ(lines.size(), IndexOf(lines, "Flipper fires"));
        EXPECT_EQ(lines.size(), IndexOf(lines, "Marble 4 "));
        EXPECT_LT(IndexOf(lines, "Marble 1 lands in Cup "), lines.size()) << ::testing::PrintToString(lines);
    }
}
}  // namespace
