// The shop as the program draws it on a first visit from a fresh home: the
// labels on the gift dialog's button, the item buttons and the buy buttons
// show over their buttons, whichever atlas the button's sprite comes from,
// a body item tried on darkens the model's own skin to the one under it,
// and a selected in-store item shows its picture.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "Tests/Support/ProgramRuns.h"

namespace shoppicturetests
{
// On the 1136x640 headless screen, origin top-left: the gift dialog's
// button, then the right page button to the body page and body item 2,
// which shows the buy buttons, then the in-store tab and its lamp.
constexpr const char kShopVisitTaps[] = "568,380@62,483,190@70,303,260@80,258,130@100,303,260@110";
constexpr int kGiftFrame = 61;
constexpr int kBodyPageFrame = 95;
constexpr int kLampFrame = 125;

struct ShopVisitFrames
{
    std::string output;
    program_runs::RgbaFrame gift;
    program_runs::RgbaFrame bodyPage;
    program_runs::RgbaFrame lamp;
};

const ShopVisitFrames& VisitTheShop()
{
    static const ShopVisitFrames frames = [] {
        const std::filesystem::path home =
            std::filesystem::path(::testing::TempDir()) / ("pellmora-shop-visit-" + std::to_string(getpid()));
        std::filesystem::remove_all(home);
        std::filesystem::create_directories(home);
        const std::string png = (home / "shop-%d.png").string();
        const std::string arguments = "-level Shop -frames 130 -touches " + std::string(kShopVisitTaps) +
                                      " -capture-frame " + std::to_string(kGiftFrame) + "," +
                                      std::to_string(kBodyPageFrame) + "," + std::to_string(kLampFrame) +
                                      " -capture-png " + png;
        ShopVisitFrames run;
        run.output = program_runs::RunProgramOutput(
            "HOME=" + home.string() + " XDG_DATA_HOME=" + (home / "data").string() + " XDG_CONFIG_HOME=" +
                (home / "config").string() + " XDG_CACHE_HOME=" + (home / "cache").string() + " " + PELLMORA_EXECUTABLE,
            arguments);
        const auto frameFile = [&home](int frame) {
            return (home / ("shop-" + std::to_string(frame) + ".png")).string();
        };
        run.gift = program_runs::ReadRgbaPng(frameFile(kGiftFrame));
        run.bodyPage = program_runs::ReadRgbaPng(frameFile(kBodyPageFrame));
        run.lamp = program_runs::ReadRgbaPng(frameFile(kLampFrame));
        std::filesystem::remove_all(home);
        return run;
    }();
    return frames;
}

int Brightness(const program_runs::Rgb& pixel) { return pixel.r + pixel.g + pixel.b; }

// The darkest pixel of the box around a label's centre.
int DarkestAround(const program_runs::RgbaFrame& frame, int x, int y)
{
    constexpr int kHalfWidth = 12;
    constexpr int kHalfHeight = 6;
    int darkest = Brightness(frame.At(x, y));
    for (int row = y - kHalfHeight; row <= y + kHalfHeight; ++row)
    {
        for (int column = x - kHalfWidth; column <= x + kHalfWidth; ++column)
            darkest = std::min(darkest, Brightness(frame.At(column, row)));
    }
    return darkest;
}

TEST(ShopPicture, TheLabelsOfTheDialogItemAndBuyButtonsShowOverTheirButtons)
{
    const ShopVisitFrames& frames = VisitTheShop();
    ASSERT_EQ(1136, frames.gift.width) << frames.output;
    ASSERT_EQ(1136, frames.bodyPage.width) << frames.output;
    struct LabelCase
    {
        const char* label;
        const program_runs::RgbaFrame& frame;
        int x, y;
        // How far right of the label's centre the button shows its fill.
        int fillOffset;
    };
    const LabelCase cases[] = {
        {"the gift dialog's OK", frames.gift, 568, 378, 45},      {"body item 1", frames.bodyPage, 188, 258, 40},
        {"body item 2, selected", frames.bodyPage, 303, 258, 40}, {"buy with money", frames.bodyPage, 218, 468, 55},
        {"buy with jewels", frames.bodyPage, 388, 468, 55},
    };
    // The labels' brown text is far darker than any button's fill.
    constexpr int kTextContrast = 100;
    for (const LabelCase& label : cases)
    {
        const int fill = Brightness(label.frame.At(label.x + label.fillOffset, label.y));
        EXPECT_LE(DarkestAround(label.frame, label.x, label.y), fill - kTextContrast) << label.label;
    }
}

TEST(ShopPicture, TheSelectedInStoreItemShowsItsPictureBesideTheButtons)
{
    const program_runs::RgbaFrame& frame = VisitTheShop().lamp;
    ASSERT_EQ(1136, frame.width) << VisitTheShop().output;
    // The lamp's yellow shade in the picture's upper half; the screen's
    // pale green ground has almost as much blue as red.
    const program_runs::Rgb shade = frame.At(540, 246);
    EXPECT_GT(shade.r - shade.b, 100) << shade.r << "," << shade.g << "," << shade.b;
}

TEST(ShopPicture, ABodyItemTriedOnPutsTheSkinUnderItOnTheModel)
{
    const ShopVisitFrames& frames = VisitTheShop();
    ASSERT_EQ(1136, frames.gift.width) << frames.output;
    ASSERT_EQ(1136, frames.bodyPage.width) << frames.output;
    // The model's left leg, below the gift dialog; body item 2 is tried on
    // in the body page's frame.
    constexpr int kLegX = 700;
    constexpr int kLegY = 470;
    constexpr int kDarkerBy = 60;
    EXPECT_GE(Brightness(frames.gift.At(kLegX, kLegY)) - Brightness(frames.bodyPage.At(kLegX, kLegY)), kDarkerBy);
}
}  // namespace shoppicturetests
