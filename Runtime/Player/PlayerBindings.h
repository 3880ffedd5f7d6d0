// The player module's internal calls, which its descriptor registers: the
// script-facing classes over the player's own managers and settings.
#pragma once

// Internal calls of Time: the time manager's frame time, deltas, time scale
// and real time.
void RegisterTimeBindings();

// Internal calls of Random, on the engine's draws
// (Runtime/Player/RandomBindings.h).
void RegisterRandomBindings();

// Internal calls of Debug: script log messages at their levels against a
// context object, script exceptions, the no-op line drawing and the build's
// debug flag.
void RegisterDebugBindings();

// Internal calls of SystemInfo: the device's unique identifier, which here
// is the installation's own UUID.
void RegisterSystemInfoBindings();

// Internal calls of LayerMask: the tag manager's layer names and numbers.
void RegisterLayerMaskBindings();
