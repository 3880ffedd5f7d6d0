// The 2D physics module's interface to the rest of the engine, installed in
// the IPhysics2D slot.
#pragma once

// Installs the module (idempotent); the release clears the slot.
void InstallPhysics2DManager();
void ReleasePhysics2DManager();
