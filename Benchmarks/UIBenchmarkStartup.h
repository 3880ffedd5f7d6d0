// Starts the engine runtime with every class the player registers (rect
// transforms and the canvas classes among them), the scripting glue, the
// script runtime with the engine's, the UI library's and the game's
// assemblies loaded, and a screen: what the UI library's benchmarks run on.
#pragma once

#include "Runtime/Bindings/BindingRegistration.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Player/ClassRegistrationList.h"
#include "Runtime/Player/RuntimeStartup.h"
#include "Runtime/Textures/ScreenManager.h"
#include "Tests/Runtime/Mono/Glue/LoadedMonoManager.h"

// Once per program; the manager lives as long as the program.
inline LoadedMonoManager* StartUIForBenchmark(int screenWidth, int screenHeight)
{
    InstallBindings();
    StartRuntime();
    RegisterAllClasses();
    Object::RunClassRegistration();
    Moxel::GameObject::CreateMessageRegistry();
    Object::RunInitializeCallbacks();
    Object::RunPostInitializeCallbacks();
    Moxel::GameObject::InitializeMessageHandlers();
    InitializeScriptingRootDomain();
    CreateScreenManager();
    GetScreenManager().UpdateBackBufferSize(screenWidth, screenHeight);
    return new LoadedMonoManager({"MoxelEngine.dll", "MoxelEngine.UI.dll", "Game.dll"});
}
