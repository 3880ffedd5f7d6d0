// The internal calls of MoxelEngine.SocialPlatforms.GameCenter's
// GameCenterPlatform and GcLeaderboard over the local Game Center service,
// and the program's start-up registration, which adds them to the engine's
// bindings. Without the service every request that needs it sends nothing;
// authentication answers false at once.
#pragma once

void RegisterGameCenterBindings();
// Every engine binding, then the Game Center ones, and the queue's invoker.
void RegisterShellBindings();
// Puts RegisterShellBindings into the script runtime's start-up (before it starts).
void InstallShellBindings();
// Forgets the layer's state, its views and its queued callbacks.
void ResetGameCenterLayer();
// At shutdown, before the script runtime goes: the service's worker stops
// (dropping what it had not run) and the layer lets go of script objects.
void StopGameCenter();
