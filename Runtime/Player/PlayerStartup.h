// The engine side of the application's life, as the shell drives it: start
// in two stages (without and then with graphics), load the application,
// pause, focus, and shut everything down again. Main thread only. A stage
// that fails prints why and answers false; the shell then ends the process.
#pragma once

#include <cstdint>

// Once per process: main thread, memory, file system, static initialisers.
void PlayerPreInitialize();
// Checks for "mainData", creates the persistent manager, starts the engine
// and preloads the settings managers.
bool PlayerInitEngineNoGraphics(const char* dataFolder, const char* appFolder);
// After the shell created the graphics device: graphics, then every global manager.
bool PlayerInitEngineGraphics();
// Binds the global managers, creating missing ones with default values.
void PlayerLoadApplication();

// 0 running, 2 paused; every other state counts as 2.
void SetPlayerPause(int32_t state);
int32_t GetPlayerPause();
void PlayerSendApplicationFocus(bool focus);

// False when the quit was refused; the program then keeps running.
bool PlayerCleanup(bool forceQuit);
// Once per process, after PlayerCleanup.
void PlayerPostCleanup();

// Engine-internal stages.
bool InitializeEngine();
bool InitializeEngineGraphics();
void ShutdownEngine();
void ShutdownEngineGraphics();
void CleanupAllObjects();
void RegisterBuiltinResourcePaths(const char* appFolder);
bool NotifyPlayerQuit(bool forceQuit);

// The engine version that start-up prints.
extern const char* const kEngineVersionText;
// The data file holding the global managers and the first scene.
extern const char* const kMainDataFileName;
