// 2D physics in the frame: the 2D settings' class set-up makes the 2D world
// and installs the fixed-step and frame hooks, fed with the time manager's
// values; its clean-up removes them and unmakes the world.
#pragma once

void InitializePhysics2DWithHooks();
void CleanupPhysics2DWithHooks();
