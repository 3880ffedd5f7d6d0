// Starts the engine runtime with every class the player registers (rect
// transforms and the canvas classes among them), the scripting glue, the
// script runtime with the engine's, the UI library's and the game's
// assemblies loaded, and a screen: what the UI library's benchmarks run on.
#pragma once

#include "Benchmarks/ScriptingBenchmarkStartup.h"
#include "Runtime/Bindings/BindingRegistration.h"
#include "Runtime/Player/ClassRegistrationList.h"
#include "Runtime/Textures/ScreenManager.h"
#include "Tests/Runtime/Mono/Glue/LoadedMonoManager.h"

// Once per program; the manager lives as long as the program.
inline LoadedMonoManager* StartUIForBenchmark(int screenWidth, int screenHeight)
{
    InstallBindings();
    StartRuntime();
    RegisterAllClasses();
    FinishScriptingStartupForBenchmark();
    CreateScreenManager();
    GetScreenManager().UpdateBackBufferSize(screenWidth, screenHeight);
    return new LoadedMonoManager({"MoxelEngine.dll", "MoxelEngine.UI.dll", "Game.dll"});
}
