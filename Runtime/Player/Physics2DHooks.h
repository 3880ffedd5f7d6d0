// 2D physics in the frame: the 2D settings' class set-up makes the 2D world
// and installs the fixed-step and frame hooks, fed with the time manager's
// values; its clean-up removes them and unmakes the world. Rigid bodies take
// the animator's root motion through a handler installed here.
#pragma once

void InitializePhysics2DWithHooks();
// The rigid body class's set-up with its handler of the animator's root motion.
void InitializeRigidbody2DWithRootMotion();
void CleanupPhysics2DWithHooks();
