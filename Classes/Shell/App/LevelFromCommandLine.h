// "-level <name>": once the first scene is loaded, the named scene of the
// build replaces it, as a script's Application.LoadLevel(name) would: the
// load completes before the next frame. The game's own scripts load the
// scenes that follow; the switch lets a run reach a scene without them.
#pragma once

// Does nothing without the switch; an unknown name logs the build
// settings' error and the first scene keeps running.
void LoadLevelNamedOnCommandLine();
