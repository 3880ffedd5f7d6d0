// The script runtime's life as the engine drives it: the root domain started
// before the run loop, its directories, threads, GC handles, collection and
// the liveness scan used when unloading unused assets, and the shutdown.
#pragma once

#include "Platform/ScriptRuntime/GCHandle.h"
#include "Platform/ScriptRuntime/Liveness.h"
#include "Runtime/Mono/ScriptingTypes.h"

// Registers the internal calls, starts the runtime with the root domain
// "Ostrac Root Domain", hands it the command line, and lets engine objects
// pin their wrappers with GC handles.
void InitializeScriptingRootDomain();
// Keeps both directories in the runtime's domain; true.
bool SetScriptingDirectories(const char* configDirectory, const char* dataDirectory);
// After engine shutdown: removes the log hook and shuts the runtime down.
void CleanupScripting();

// Null while the runtime is not running.
ScriptingDomainPtr ScriptingGetDomain();

ScriptingThreadPtr ScriptingThreadCurrent();
ScriptingThreadPtr ScriptingThreadAttach();
void ScriptingThreadDetach(ScriptingThreadPtr thread);

// Handles are created and freed with ScriptingGCHandleNew and
// ScriptingGCHandleFree (Runtime/Objects/ScriptingWrapper.h).
ScriptingObjectRef ScriptingGCHandleGetTarget(uint32_t handle);

// Objects are freed as their last reference goes; a collection runs the
// finalizers waiting for the main thread and reclaims the cycles of script
// objects that nothing outside them reaches. Main thread only.
void ScriptingGCCollect();
// The frame's safe point, when no script method runs: the waiting
// finalizers, and a cycle collection once enough objects were made since the
// last; then the coroutine records kept beyond the frame's use are freed.
void ScriptingRunSafePoint();
int ScriptingBeforeFullCollect();

using ScriptingLivenessState = ostrac::LivenessState;
using ScriptingLivenessCallback = ostrac::LivenessCallback;
ScriptingLivenessState* ScriptingLivenessBegin(ScriptingClassPtr filter, int maxCount,
                                               ScriptingLivenessCallback callback, void* userData);
void ScriptingLivenessFromRoot(ScriptingObjectPtr root, ScriptingLivenessState* state);
void ScriptingLivenessFromStatics(ScriptingLivenessState* state);
void ScriptingLivenessEnd(ScriptingLivenessState* state);
