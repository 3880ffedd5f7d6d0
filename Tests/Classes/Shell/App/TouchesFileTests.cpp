// The touches file a day is replayed from and recorded to, and the list of
// frames a run captures with the file name each one is written to.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Classes/Shell/App/FrameSwitchValues.h"
#include "Classes/Shell/App/TouchesFile.h"
#include "Platform/Host/HostTouch.h"

namespace
{
constexpr float kScreenWidth = 1136.0f;
constexpr float kScreenHeight = 640.0f;

// What reading a file gave; the taps start with one that must stay when
// the file is refused.
struct TouchesRead
{
    bool read = false;
    std::vector<ScheduledTap> taps{ScheduledTap{}};
    std::string problem;
};

TouchesRead ReadTaps(const std::string& path)
{
    TouchesRead result;
    result.read = ReadTouchesFile(path, kScreenWidth, kScreenHeight, result.taps, result.problem);
    return result;
}

// A file of the test's own, removed with it.
class TouchesFileTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        FinishTouchRecording();
        std::error_code ignored;
        std::filesystem::remove(m_Path, ignored);
    }

    const std::string& Write(const std::string& text)
    {
        std::ofstream(m_Path, std::ios::binary) << text;
        return m_Path;
    }

    std::string Read() const
    {
        std::ifstream file(m_Path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

    const std::string m_Path =
        (std::filesystem::path(::testing::TempDir()) / ("touches-" + std::to_string(getpid()) + ".touches")).string();
};

TEST_F(TouchesFileTest, ReadsOneTapALineInFrameOrderSkippingCommentsAndBlankLines)
{
    const std::string& path = Write("# the till, then the floor\n"
                                    "800,395@30   # the till\n"
                                    "\n"
                                    "  568.5,600@12\r\n"
                                    "100,620@30\n");
    const TouchesRead result = ReadTaps(path);
    ASSERT_TRUE(result.read) << result.problem;
    const std::vector<ScheduledTap>& taps = result.taps;
    ASSERT_EQ(3u, taps.size());
    EXPECT_EQ(12, taps[0].afterFrame);
    EXPECT_FLOAT_EQ(568.5f, taps[0].x);
    // Taps of one frame keep the file's order.
    EXPECT_FLOAT_EQ(800.0f, taps[1].x);
    EXPECT_FLOAT_EQ(100.0f, taps[2].x);
    EXPECT_EQ(30, taps[2].afterFrame);
}

TEST_F(TouchesFileTest, ALineThatDoesNotParseNamesItsNumberAndTheFileGivesNoTaps)
{
    const struct
    {
        const char* text;
        const char* problem;
    } cases[] = {
        {"568,600@1\n568,x@4\n", "line 2 is '568,x@4'"},
        {"568,600\n", "line 1 is '568,600'"},
        // Off the screen the points are measured on.
        {"# comment\n\n2000,600@3\n", "line 3 is '2000,600@3'"},
        // One tap a line, not -touches' list.
        {"568,600@1,100,620@2\n", "line 1 is '568,600@1,100,620@2'"},
        {"568,600@1 trailing\n", "line 1 is '568,600@1 trailing'"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        const TouchesRead result = ReadTaps(Write(c.text));
        EXPECT_FALSE(result.read);
        EXPECT_EQ(c.problem, result.problem);
        EXPECT_EQ(1u, result.taps.size()) << "the taps are left as they were";
    }
}

TEST_F(TouchesFileTest, AMissingFileOrAFolderCannotBeRead)
{
    for (const std::string& path : {m_Path, ::testing::TempDir()})
    {
        const TouchesRead result = ReadTaps(path);
        EXPECT_FALSE(result.read) << path;
        EXPECT_EQ(0u, result.problem.find("it cannot be read")) << result.problem;
    }
}

TEST_F(TouchesFileTest, ARecordingHoldsEachTouchDownAtItsFrameAndReadsBackAsTheSameTaps)
{
    ASSERT_TRUE(StartTouchRecording(m_Path));
    HostTouch touches[2];
    touches[0].identity = 1;
    touches[0].phase = kHostTouchBegan;
    touches[0].inView.x = 568.0f;
    touches[0].inView.y = 600.5f;
    touches[1].identity = 2;
    touches[1].phase = kHostTouchMoved;
    RecordTouchDowns(HostTouchEvent{touches, 2, nullptr, 0}, 7);
    // The lift of the same finger is no touch-down.
    touches[0].phase = kHostTouchEnded;
    RecordTouchDowns(HostTouchEvent{touches, 1, nullptr, 0}, 8);
    touches[0].phase = kHostTouchBegan;
    touches[0].inView.x = 100.0f;
    RecordTouchDowns(HostTouchEvent{touches, 1, nullptr, 0}, 20);
    ASSERT_TRUE(FinishTouchRecording());
    EXPECT_EQ("568,600.5@7\n100,600.5@20\n", Read());

    const TouchesRead result = ReadTaps(m_Path);
    ASSERT_TRUE(result.read) << result.problem;
    const std::vector<ScheduledTap>& taps = result.taps;
    ASSERT_EQ(2u, taps.size());
    EXPECT_EQ(7, taps[0].afterFrame);
    EXPECT_FLOAT_EQ(600.5f, taps[0].y);
    EXPECT_EQ(20, taps[1].afterFrame);
}

TEST_F(TouchesFileTest, NoRecordingStartsInAFolderThatDoesNotExist)
{
    EXPECT_FALSE(StartTouchRecording(::testing::TempDir() + "/no-such-folder/day.touches"));
    // Touches without a recording go nowhere.
    HostTouch touch;
    RecordTouchDowns(HostTouchEvent{&touch, 1, nullptr, 0}, 1);
    EXPECT_TRUE(FinishTouchRecording());
}

TEST(CaptureFrameList, TakesFrameNumbersJoinedByCommasAscendingEachOnce)
{
    const struct
    {
        const char* text;
        bool parses;
        std::vector<int> frames;
    } cases[] = {
        {"59", true, {59}},    {"2400,300,1200", true, {300, 1200, 2400}},
        {"5,5", true, {5}},    {"", false, {}},
        {"300,", false, {}},   {",300", false, {}},
        {"300,-1", false, {}}, {"300 1200", false, {}},
        {"+3", false, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        std::vector<int> frames{-1};
        EXPECT_EQ(c.parses, ParseSwitchFrameList(c.text, frames));
        EXPECT_EQ(c.parses ? c.frames : std::vector<int>{-1}, frames);
    }
}

TEST(CaptureFrameList, SeveralFramesNeedOneMarkInTheFileNameWhichBecomesTheFramesNumber)
{
    const struct
    {
        const char* name;
        size_t frames;
        bool fits;
    } cases[] = {
        {"serve.png", 1, true},  {"day-%d.png", 1, true}, {"day-%d.png", 3, true}, {"day.png", 3, false},
        {"%d-%d.png", 1, false}, {"%d-%d.png", 2, false}, {"100%.png", 2, false},  {"%s.png", 2, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.fits, CaptureNameFits(c.name, c.frames)) << c.name << " for " << c.frames;
    EXPECT_EQ("day-1200.png", CaptureNameForFrame("day-%d.png", 1200));
    EXPECT_EQ("serve.png", CaptureNameForFrame("serve.png", 1200));
    EXPECT_EQ("%s-0.png", CaptureNameForFrame("%s-%d.png", 0));
}
}  // namespace
