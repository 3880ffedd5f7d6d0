// "-level <name>": once the first scene is loaded, the named scene of the
// build replaces it, as a script's Application.LoadLevel(name) would: the
// load completes before the next frame. The game's own scripts load the
// scenes that follow; the switch lets a run reach a scene without them.
#pragma once

#include <string>

// Once the build settings are loaded, before graphics start: empty when the
// switch is absent or names a scene of the build, else the line refusing
// it, which lists the build's scenes.
std::string RefuseLevelNotInBuild();
// Does nothing without the switch.
void LoadLevelNamedOnCommandLine();
