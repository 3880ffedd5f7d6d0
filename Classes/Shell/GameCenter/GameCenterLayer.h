// The Game Center native layer over the local Game Center service, which the
// internal calls of MoxelEngine.SocialPlatforms.GameCenter's
// GameCenterPlatform and GcLeaderboard reach, and the program's start-up
// registration, which installs it with the engine's bindings. Without the
// service every request that needs it sends nothing; authentication answers
// false at once.
#pragma once

// Every engine binding, the layer under the Game Center ones, and the queue's invoker.
void RegisterShellBindings();
// Puts RegisterShellBindings into the script runtime's start-up (before it starts).
void InstallShellBindings();
// Forgets the layer's state, its views and its queued callbacks.
void ResetGameCenterLayer();
// At shutdown, before the script runtime goes: the service's worker stops
// (dropping what it had not run) and the layer lets go of script objects.
void StopGameCenter();
