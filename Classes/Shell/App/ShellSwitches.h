// The switches pellmora takes, checked before anything of the engine
// starts. "-help" (or "--help") lists them, one line each. An argument that
// is no switch of the table, a switch without its value and a value that
// does not parse refuse the run: one line on standard error naming the
// switch and the value as given, and exit status 2. A switch that takes a
// value takes the argument after it, whatever it begins with.
#pragma once

#include <string>

// The exit status of a refused command line, as for any usage error.
constexpr int kShellUsageStatus = 2;

enum class ShellSwitchVerdict
{
    kRun,
    kHelp,
    kRefused,
};

struct ShellSwitchCheck
{
    ShellSwitchVerdict verdict = ShellSwitchVerdict::kRun;
    // For kRefused: "-frames needs a count of 0 or more, not '-5'".
    std::string refusal;
};

// argv[0] is the program and is not checked.
ShellSwitchCheck CheckShellSwitches(int argc, const char* const* argv);
// The "-help" text: one line per switch, its value and what it does.
std::string DescribeShellSwitches();
// "-<name> needs <needs>, not '<value>'".
std::string RefuseSwitchValue(const char* name, const std::string& needs, const std::string& value);
// The folder made absolute; false when it names no existing folder.
bool ResolveExistingFolder(const std::string& folder, std::string& absolute);
