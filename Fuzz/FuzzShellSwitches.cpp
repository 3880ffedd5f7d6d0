// Fuzz target: the shell's command-line check on any arguments (the input's
// zero bytes end them). A refusal is one line that names what it refused, a
// run or help verdict carries none, the same line gets the same verdict, and
// a line that runs asks for help once "-help" is added. The selector puts one
// of the switches of the -help text first, so mutations reach its value.
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/Shell/App/FrameDriver.h"
#include "Classes/Shell/App/ShellSwitches.h"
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
}

void FuzzOneInput(const FuzzInput& input)
{
    std::vector<std::string> arguments = {"pellmora", g_SwitchNames[input.selector % g_SwitchNames.size()]};
    const std::string bytes(reinterpret_cast<const char*>(input.bytes), input.size);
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
