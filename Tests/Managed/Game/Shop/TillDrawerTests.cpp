// The till as the program runs it from the built data: a tap on the till
// reaches its event trigger through the shop's event system and physics
// raycaster, logs its opening once and slides the drawer out; a later tap
// on the counter beside it logs nothing from the till.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "Tests/Support/ProgramRuns.h"

namespace
{
// On the 1136x640 headless screen, origin top-left: the till's front on
// the counter, and the counter's front left of and below it.
constexpr const char kTillTap[] = "734,375@10";
constexpr const char kCounterTap[] = "664,465@20";
constexpr const char kOpening[] = "The till opens";
// The drawer's front, closed and slid out, as the shop's camera sees it.
constexpr int kDrawerLeft = 700;
constexpr int kDrawerRight = 795;
constexpr int kDrawerTop = 375;
constexpr int kDrawerBottom = 405;
// A slid-out drawer covers far more of that box than the colour noise of
// two runs of the same frame.
constexpr int kMovedPixels = 100;
constexpr int kColourTolerance = 24;

struct ShopRun
{
    std::string output;
    program_runs::RgbaFrame frame;
};

// Forty frames in the shop with its home in a scratch folder of its own,
// frame 39 captured.
ShopRun RunTheShop(const std::string& name, const std::string& touches)
{
    const std::filesystem::path home =
        std::filesystem::path(::testing::TempDir()) / ("pellmora-till-" + std::to_string(getpid()) + name);
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home);
    const std::filesystem::path png = home / "till.png";
    const std::string arguments = "-level Store -frames 40 -capture-frame 39 -capture-png " + png.string() +
                                  (touches.empty() ? "" : " -touches " + touches);
    ShopRun run;
    run.output =
        program_runs::RunProgramOutput("HOME=" + home.string() + " XDG_DATA_HOME=" + (home / "data").string() +
                                           " XDG_CONFIG_HOME=" + (home / "config").string() +
                                           " XDG_CACHE_HOME=" + (home / "cache").string() + " " + PELLMORA_EXECUTABLE,
                                       arguments);
    run.frame = program_runs::ReadRgbaPng(png.string());
    return run;
}

size_t Count(const std::string& text, const std::string& fragment)
{
    size_t count = 0;
    for (size_t at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1))
        ++count;
    return count;
}

int ChangedPixelsOfTheDrawer(const program_runs::RgbaFrame& a, const program_runs::RgbaFrame& b)
{
    int changed = 0;
    for (int y = kDrawerTop; y <= kDrawerBottom; ++y)
    {
        for (int x = kDrawerLeft; x <= kDrawerRight; ++x)
        {
            const program_runs::Rgb p = a.At(x, y);
            const program_runs::Rgb q = b.At(x, y);
            if (std::abs(p.r - q.r) > kColourTolerance || std::abs(p.g - q.g) > kColourTolerance ||
                std::abs(p.b - q.b) > kColourTolerance)
                ++changed;
        }
    }
    return changed;
}

TEST(TillDrawer, ATapOnTheTillOpensItsDrawerOnceAndALaterTapOnTheCounterLogsNothing)
{
    const ShopRun untapped = RunTheShop("untapped", "");
    const ShopRun tapped = RunTheShop("tapped", std::string(kTillTap) + "," + kCounterTap);
    EXPECT_EQ(0u, Count(untapped.output, kOpening));
    EXPECT_EQ(1u, Count(tapped.output, kOpening)) << tapped.output;
    ASSERT_EQ(1136, untapped.frame.width);
    ASSERT_EQ(1136, tapped.frame.width);
    EXPECT_GT(ChangedPixelsOfTheDrawer(untapped.frame, tapped.frame), kMovedPixels);
}
}  // namespace
