// Starts the engine runtime, the object model's and the scripting glue's
// classes and the script runtime, as the glue tests do, for the script
// benchmarks; the script manager is loaded by the caller.
#pragma once

#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectModelStartup.h"
#include "Runtime/Startup/RuntimeStartup.h"

// The start-up after the classes are listed, for callers that list others.
inline void FinishScriptingStartupForBenchmark()
{
    Object::RunClassRegistration();
    Moxel::GameObject::CreateMessageRegistry();
    Object::RunInitializeCallbacks();
    Object::RunPostInitializeCallbacks();
    Moxel::GameObject::InitializeMessageHandlers();
    InitializeScriptingRootDomain();
}

inline void StartScriptingForBenchmark()
{
    StartRuntime();
    RegisterObjectModelClasses();
    RegisterMonoBehaviourClass();
    RegisterMonoManagerClass();
    RegisterMonoScriptClass();
    FinishScriptingStartupForBenchmark();
}
