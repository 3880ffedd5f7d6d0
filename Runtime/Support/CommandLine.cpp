// The stored command line and its three start-up switches.
#include "Runtime/Support/CommandLine.h"

#include "Runtime/Support/StringCompare.h"

namespace
{
int g_Argc = 0;
// The array is borrowed, not copied, so it must outlive every query.
const char* const* g_Argv = nullptr;
bool g_BatchMode = false;
bool g_Automated = false;
bool g_UnitTests = false;

// The index of the first argument equal to "-" + name, or -1.
int FindOption(std::string_view name)
{
    std::string option = "-";
    option.append(name);
    // The search starts at argument 0, and the first match wins when an option is repeated.
    for (int i = 0; i < g_Argc; ++i)
    {
        if (g_Argv[i] != nullptr && StrICmp(g_Argv[i], option.c_str()) == 0)
            return i;
    }
    return -1;
}
}

void SetupCommandLine(int argc, const char* const* argv)
{
    // A null argv or a count of zero or less is stored as 0 and null, so the loops over g_Argc
    // never touch a null array.
    g_Argc = argv != nullptr && argc > 0 ? argc : 0;
    g_Argv = g_Argc > 0 ? argv : nullptr;
    // The switches are searched in g_Argc and g_Argv, so both must be set first.
    g_BatchMode = HasCommandLineArgument("batchmode");
    g_Automated = HasCommandLineArgument("automated");
    g_UnitTests = HasCommandLineArgument("runUnitTests");
}

int GetCommandLineArgc() { return g_Argc; }

const char* const* GetCommandLineArgv() { return g_Argv; }

bool HasCommandLineArgument(std::string_view name) { return FindOption(name) >= 0; }

std::vector<std::string> GetCommandLineValues(std::string_view name)
{
    std::vector<std::string> values;
    values.reserve(static_cast<size_t>(g_Argc));
    int option = FindOption(name);
    if (option < 0)
        return values;
    // For app -list a b -batchmode, the option is at index 1 and the result is a, b. A value such
    // as -5 also ends the list, because only its first character is tested.
    for (int i = option + 1; i < g_Argc && g_Argv[i] != nullptr && g_Argv[i][0] != '-'; ++i)
        values.emplace_back(g_Argv[i]);
    return values;
}

std::string GetCommandLineValue(std::string_view name)
{
    std::vector<std::string> values = GetCommandLineValues(name);
    return values.empty() ? std::string() : values.front();
}

bool IsInteractiveSession() { return !g_BatchMode && !g_Automated; }

bool IsBatchMode() { return g_BatchMode; }

bool IsUnitTestRun() { return g_UnitTests; }
