/*
 * Seeds the scripting random generator and stores integer preferences from the command line,
 * logging each value that took effect. The seed comes from the switch lookup, while preferences
 * are read from the raw arguments because -pref may be repeated.
 */
#include "Classes/Shell/App/RunSettingsFromCommandLine.h"

#include "Classes/Shell/App/FrameSwitchValues.h"
#include "Platform/Host/PlayerPrefs.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Player/ScriptingRandomState.h"
#include "Runtime/Support/CommandLine.h"
#include "Runtime/Support/StringCompare.h"

namespace
{
constexpr const char* kSeedSwitch = "random-seed";
constexpr const char* kPrefSwitch = "pref";
}  // namespace

void ApplyRunSettingsFromCommandLine()
{
    uint32_t seed = 0;
    if (HasCommandLineArgument(kSeedSwitch) && ParseSwitchSeed(GetCommandLineValue(kSeedSwitch), seed))
    {
        SeedScriptingRandomState(seed);
        LogMessage(FormatString("Random seed %u", seed).c_str(), 0, "", 0, kLogModeLog);
    }
    // Each "-pref" takes the argument after it, however many are given.
    const int argc = GetCommandLineArgc();
    const char* const* argv = GetCommandLineArgv();
    // Starts after the program name and stops one short of the end, so a trailing "-pref" without
    // a value is ignored.
    for (int i = 1; i + 1 < argc; ++i)
    {
        SwitchPref pref;
        // The index moves on only after the name matches, so the value is not read as a switch
        // itself.
        if (argv[i][0] == '-' && StrICmp(argv[i] + 1, kPrefSwitch) == 0 && ParseSwitchPref(argv[++i], pref) &&
            PlayerPrefs::SetInt(pref.key, pref.value))
            LogMessage(FormatString("Preference %s = %d", pref.key.c_str(), pref.value).c_str(), 0, "", 0, kLogModeLog);
    }
}
