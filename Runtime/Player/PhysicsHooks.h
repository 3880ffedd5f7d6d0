// 3D physics in the frame: the physics manager's class set-up starts the
// kit and installs its steps (before the fixed steps, in each fixed step,
// after them) and the frame time that root motion reads; its clean-up
// removes them and closes the kit.
#pragma once

void InitializePhysicsWithHooks();
void CleanupPhysicsWithHooks();
