// "-random-seed <n>" and "-pref <key>=<integer>": what a run sets before its
// first scene loads, so that one day of play can be run again exactly. The
// seed replaces the wall-clock seed of the scripting API's Random; each
// preference is stored as a script's PlayerPrefs.SetInt would store it.
#pragma once

// Seeds the generator and stores every "-pref" given, in order; logs what
// it set.
// Values were checked with the other switches, so none is refused here.
void ApplyRunSettingsFromCommandLine();
