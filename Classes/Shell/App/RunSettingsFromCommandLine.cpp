#include "Classes/Shell/App/RunSettingsFromCommandLine.h"

#include <charconv>
#include <string_view>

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

// The whole text is the number: no blank, no "+", nothing after it.
template <class Integer>
bool ParseWhole(std::string_view text, Integer& value)
{
    if (text.empty() || text.front() == '+')
        return false;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end;
}
}  // namespace

bool ParseSwitchSeed(const std::string& text, uint32_t& seed)
{
    return !text.empty() && text.front() != '-' && ParseWhole(text, seed);
}

bool ParseSwitchPref(const std::string& text, SwitchPref& pref)
{
    const size_t equals = text.find('=');
    if (equals == std::string::npos || equals == 0)
        return false;
    int32_t value = 0;
    if (!ParseWhole(std::string_view(text).substr(equals + 1), value))
        return false;
    pref.key = text.substr(0, equals);
    pref.value = value;
    return true;
}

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
    for (int i = 1; i + 1 < argc; ++i)
    {
        SwitchPref pref;
        if (argv[i][0] == '-' && StrICmp(argv[i] + 1, kPrefSwitch) == 0 && ParseSwitchPref(argv[++i], pref) &&
            PlayerPrefs::SetInt(pref.key, pref.value))
            LogMessage(FormatString("Preference %s = %d", pref.key.c_str(), pref.value).c_str(), 0, "", 0, kLogModeLog);
    }
}
