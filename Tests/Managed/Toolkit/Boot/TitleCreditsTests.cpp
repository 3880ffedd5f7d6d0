// The title's credits as the program draws them from the built data: the
// settings panel, then the credits, then a finger dragging the list up by
// 240 pixels, then a tap on the scroll bar's track. The bar's thumb shows
// the list's position (at its start, moved on by the drag, at the end after
// the track tap), and no credit line is drawn outside the list's clipped
// window, above it once the list has moved up or below it while it rests.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "Tests/Support/EncodedImages.h"

namespace
{
// From the top left of the 1136 by 640 screen: Settings, then Credits on
// the settings panel, then the drag from (568, 420) to (568, 180) over ten
// frames, then the track's lower part.
constexpr char kCreditTouches[] = "948,578@30,418,468@60,568,420>568,180@100+10,868,450@150";
constexpr int kAtRestFrame = 99;
constexpr int kDraggedFrame = 140;
constexpr int kAtEndFrame = 190;
constexpr int kCreditFrames = kAtEndFrame + 1;

// The bar's column and its track, and the clip window's edges (560 by 360
// about the panel's middle, its soft edge inside them).
constexpr int kBarX = 868;
constexpr int kTrackTop = 130;
constexpr int kTrackBottom = 488;
constexpr int kWindowLeft = 300;
constexpr int kWindowRight = 840;
constexpr int kWindowTop = 130;
constexpr int kWindowBottom = 490;
// The bands between the window and the heading above it, and between the
// window and the Close button below it.
constexpr int kBandHeight = 14;
// The panel's fill left of the window, where no line can reach.
constexpr int kFillX = 260;
constexpr int kEdgeSlack = 6;
constexpr int kThumbSlack = 8;
constexpr int kFillTolerance = 6;

const uint8_t* Pixel(const DecodedPNG& frame, int x, int y)
{
    return &frame.rgba[(static_cast<size_t>(y) * static_cast<size_t>(frame.width) + static_cast<size_t>(x)) * 4];
}

// The thumb's red: the track and the panel are pale.
bool IsThumb(const uint8_t* p) { return p[0] >= 120 && p[1] <= 130 && p[2] <= 110; }

struct Span
{
    int top = -1;
    int bottom = -1;
};

Span ThumbSpan(const DecodedPNG& frame)
{
    Span span;
    for (int y = kTrackTop - 20; y <= kTrackBottom + 20; ++y)
    {
        if (!IsThumb(Pixel(frame, kBarX, y)))
            continue;
        if (span.top < 0)
            span.top = y;
        span.bottom = y;
    }
    return span;
}

// Rows whose window part differs from the panel's fill of the same row:
// a line drawn there.
int MarkedRows(const DecodedPNG& frame, int fromY, int toY)
{
    int marked = 0;
    for (int y = fromY; y < toY; ++y)
    {
        const uint8_t* fill = Pixel(frame, kFillX, y);
        for (int x = kWindowLeft; x <= kWindowRight; ++x)
        {
            const uint8_t* p = Pixel(frame, x, y);
            if (std::abs(p[0] - fill[0]) > kFillTolerance || std::abs(p[1] - fill[1]) > kFillTolerance ||
                std::abs(p[2] - fill[2]) > kFillTolerance)
            {
                ++marked;
                break;
            }
        }
    }
    return marked;
}

class TitleCredits : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_Home = std::filesystem::path(::testing::TempDir()) / ("pellmora-credits-" + std::to_string(getpid()));
        std::filesystem::create_directories(s_Home);
        const std::string command = "HOME=" + s_Home.string() + " " + PELLMORA_EXECUTABLE + " -level 1_Title -frames " +
                                    std::to_string(kCreditFrames) + " -touches '" + kCreditTouches +
                                    "' -capture-frame " + std::to_string(kAtRestFrame) + "," +
                                    std::to_string(kDraggedFrame) + "," + std::to_string(kAtEndFrame) +
                                    " -capture-png " + (s_Home / "credits-%d.png").string() + " > /dev/null 2>&1";
        s_Status = std::system(command.c_str());
    }
    static void TearDownTestSuite()
    {
        std::error_code ignored;
        std::filesystem::remove_all(s_Home, ignored);
    }

    static DecodedPNG Frame(int index)
    {
        EXPECT_EQ(0, s_Status);
        DecodedPNG frame = ReadPNGFile((s_Home / ("credits-" + std::to_string(index) + ".png")).string());
        EXPECT_EQ(1136, frame.width) << "frame " << index;
        EXPECT_EQ(640, frame.height) << "frame " << index;
        return frame;
    }

    static inline std::filesystem::path s_Home;
    static inline int s_Status = -1;
};

TEST_F(TitleCredits, TheThumbFollowsTheDraggedListAndTheTrackTapShowsItsEnd)
{
    const DecodedPNG rest = Frame(kAtRestFrame);
    const DecodedPNG dragged = Frame(kDraggedFrame);
    const DecodedPNG end = Frame(kAtEndFrame);
    if (rest.rgba.empty() || dragged.rgba.empty() || end.rgba.empty())
        return;
    const Span atRest = ThumbSpan(rest);
    const Span moved = ThumbSpan(dragged);
    const Span atEnd = ThumbSpan(end);
    ASSERT_GE(atRest.top, 0) << "a thumb on the bar while the list rests";
    ASSERT_GE(moved.top, 0);
    ASSERT_GE(atEnd.top, 0);
    // The thumb's length is the window's share of the list, a little less
    // while the list is pulled or glides past an end.
    const int length = atRest.bottom - atRest.top;
    EXPECT_NEAR(length, moved.bottom - moved.top, kThumbSlack);
    EXPECT_NEAR(length, atEnd.bottom - atEnd.top, kThumbSlack);
    EXPECT_LT(length, (kTrackBottom - kTrackTop) * 3 / 4) << "the list is longer than its window";

    EXPECT_NEAR(kTrackTop, atRest.top, kEdgeSlack) << "the list at its start";
    // The drag moved the list on by about two thirds of the window, not to
    // either end.
    EXPECT_GT(moved.top, atRest.top + length / 2);
    EXPECT_LT(moved.bottom, kTrackBottom - kEdgeSlack);
    EXPECT_NEAR(kTrackBottom, atEnd.bottom, kEdgeSlack) << "the list at its end";
}

TEST_F(TitleCredits, NoLineIsDrawnOutsideTheClippedWindow)
{
    const struct
    {
        const char* what;
        int frame;
    } frames[] = {{"at rest", kAtRestFrame}, {"dragged", kDraggedFrame}, {"at the end", kAtEndFrame}};
    for (const auto& f : frames)
    {
        const DecodedPNG frame = Frame(f.frame);
        if (frame.rgba.empty())
            continue;
        EXPECT_EQ(0, MarkedRows(frame, kWindowTop - kBandHeight, kWindowTop - 2)) << f.what << ": above the window";
        EXPECT_EQ(0, MarkedRows(frame, kWindowBottom + 2, kWindowBottom + kBandHeight)) << f.what << ": below it";
        // The window itself shows lines, in every one of the three.
        EXPECT_GT(MarkedRows(frame, kWindowTop + 20, kWindowBottom - 20), 100) << f.what;
    }
}
}  // namespace
