// Start and stop the runtime below the engine: the main thread, memory,
// the file system and the static initialisers, and their reverse.
#pragma once

// Runs once; a second call does nothing.
void StartRuntime();
// Only after StartRuntime.
void StopRuntime();
