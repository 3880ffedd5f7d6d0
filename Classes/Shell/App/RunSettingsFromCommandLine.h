// "-random-seed <n>" and "-pref <key>=<integer>": what a run sets before its
// first scene loads, so that one day of play can be run again exactly. The
// seed replaces the wall-clock seed of the scripting API's Random; each
// preference is stored as a script's PlayerPrefs.SetInt would store it.
#pragma once

#include <cstdint>
#include <string>

struct SwitchPref
{
    std::string key;
    int32_t value = 0;
};

// Decimal digits alone, from 0 to 4294967295.
bool ParseSwitchSeed(const std::string& text, uint32_t& seed);
// "<key>=<integer>": a key of one character or more before the first "=",
// then an optional "-" and decimal digits within 32 bits.
bool ParseSwitchPref(const std::string& text, SwitchPref& pref);

// Seeds the generator and stores every "-pref" given, in order; logs what
// it set.
// Values were checked with the other switches, so none is refused here.
void ApplyRunSettingsFromCommandLine();
