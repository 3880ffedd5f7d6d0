// The player loop's four animator passes: the Animator class's set-up
// creates the animator manager and installs them, its clean-up removes them
// first. The fixed step evaluates the physics list before the physics steps
// and writes it after them; the frame evaluates and writes the normal list
// around the legacy animation step, with the time manager's current times.
#pragma once

void InstallAnimatorUpdateHooks();
void RemoveAnimatorUpdateHooks();
