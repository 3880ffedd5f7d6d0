// Fuzz target: the shell's command-line check on any arguments (the input's
// zero bytes end them). A refusal is one line that names what it refused, a
// run or help verdict carries none, the same line gets the same verdict, and
// a line that runs asks for help once "-help" is added. The selector puts one
// of the switches of the -help text first, so mutations reach its value.
// Selectors past the switches take the bytes as a touches file, whose taps
// and drags lie on the screen in frame order or whose refusal names the file and the
// line, and as a list of frames to capture, each written under its number.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "Classes/Shell/App/FrameDriver.h"
#include "Classes/Shell/App/FrameSwitchValues.h"
#include "Classes/Shell/App/ShellSwitches.h"
#include "Classes/Shell/App/TouchesFile.h"
#include "Fuzz/FuzzHarness.h"

namespace
{
std::vector<std::string> g_SwitchNames;

// Sizes are measured against the headless screen's default size, as before the engine starts.
constexpr int kScreenWidth = 1136;
constexpr int kScreenHeight = 640;

ShellSwitchCheck Check(const std::vector<std::string>& arguments)
{
    std::vector<const char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(argument.c_str());
    return CheckShellSwitches(static_cast<int>(argv.size()), argv.data());
}

std::string g_TouchesPath;

void CheckTouchesFile(const std::string& bytes)
{
    std::ofstream(g_TouchesPath, std::ios::binary | std::ios::trunc) << bytes;
    std::vector<ScheduledTap> taps;
    std::string problem;
    const bool read = ReadTouchesFile(g_TouchesPath, kScreenWidth, kScreenHeight, taps, problem);
    FuzzCheck(read == problem.empty());
    for (size_t i = 0; i < taps.size(); ++i)
    {
        FuzzCheck(taps[i].x >= 0.0f && taps[i].x <= kScreenWidth && taps[i].y >= 0.0f && taps[i].y <= kScreenHeight);
        // A drag ends on the screen too, and its last frame is a count that fits.
        FuzzCheck(taps[i].moveFrames == 0 || (taps[i].toX >= 0.0f && taps[i].toX <= kScreenWidth &&
                                              taps[i].toY >= 0.0f && taps[i].toY <= kScreenHeight));
        FuzzCheck(taps[i].moveFrames >= 0 &&
                  static_cast<int64_t>(taps[i].afterFrame) + taps[i].moveFrames + 1 <= INT32_MAX);
        FuzzCheck(i == 0 || taps[i - 1].afterFrame <= taps[i].afterFrame);
    }
    const ShellSwitchCheck check = Check({"pellmora", "-touches-file", g_TouchesPath});
    FuzzCheck((check.verdict == ShellSwitchVerdict::kRun) == read);
    FuzzCheck(read ||
              (check.refusal.find(g_TouchesPath) != std::string::npos &&
               check.refusal.find(problem) != std::string::npos && check.refusal.find('\n') == std::string::npos));
}

void CheckCaptureList(const std::string& text)
{
    std::vector<int> frames;
    const bool parsed = ParseSwitchFrameList(text, frames);
    const ShellSwitchCheck check = Check({"pellmora", "-capture-frame", text, "-capture-png", "day-%d.png"});
    FuzzCheck((check.verdict == ShellSwitchVerdict::kRun) == parsed);
    for (size_t i = 0; i < frames.size(); ++i)
    {
        FuzzCheck(i == 0 || frames[i - 1] < frames[i]);
        FuzzCheck(CaptureNameForFrame("day-%d.png", frames[i]) == "day-" + std::to_string(frames[i]) + ".png");
    }
}
}  // namespace

void GetMainViewSize(int* width, int* height)
{
    *width = kScreenWidth;
    *height = kScreenHeight;
}

void FuzzSetUp()
{
    std::stringstream help(DescribeShellSwitches());
    for (std::string line; std::getline(help, line);)
        g_SwitchNames.push_back(line.substr(0, line.find_first_of(" :")));
    g_TouchesPath =
        (std::filesystem::temp_directory_path() / ("fuzz-touches-" + std::to_string(getpid()) + ".touches")).string();
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove(g_TouchesPath, ignored);
    });
}

void FuzzOneInput(const FuzzInput& input)
{
    const std::string bytes(reinterpret_cast<const char*>(input.bytes), input.size);
    // The two modes past the switches: a touches file, a capture list.
    const size_t modes = g_SwitchNames.size() + 2;
    const size_t mode = input.selector % modes;
    if (mode == g_SwitchNames.size())
        return CheckTouchesFile(bytes);
    if (mode == g_SwitchNames.size() + 1)
        return CheckCaptureList(bytes.substr(0, bytes.find('\0')));
    std::vector<std::string> arguments = {"pellmora", g_SwitchNames[mode]};
    for (size_t start = 0; start < bytes.size();)
    {
        const size_t end = std::min(bytes.find('\0', start), bytes.size());
        arguments.push_back(bytes.substr(start, end - start));
        start = end + 1;
    }

    const ShellSwitchCheck check = Check(arguments);
    if (check.verdict != ShellSwitchVerdict::kRefused)
        FuzzCheck(check.refusal.empty());
    else
    {
        FuzzCheck(!check.refusal.empty());
        if (bytes.find('\n') == std::string::npos)
            FuzzCheck(check.refusal.find('\n') == std::string::npos);
    }
    const ShellSwitchCheck again = Check(arguments);
    FuzzCheck(again.verdict == check.verdict && again.refusal == check.refusal);

    if (check.verdict == ShellSwitchVerdict::kRun)
    {
        arguments.push_back("-help");
        FuzzCheck(Check(arguments).verdict == ShellSwitchVerdict::kHelp);
    }
}
