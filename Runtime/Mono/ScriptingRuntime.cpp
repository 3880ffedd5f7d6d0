// Runtime lifetime, domain, threads, GC handles and the liveness scan.
#include "Runtime/Mono/ScriptingRuntime.h"

#include "Platform/ScriptRuntime/Domain.h"
#include "Platform/ScriptRuntime/CycleCollector.h"
#include "Platform/ScriptRuntime/Thread.h"
#include "Runtime/Core/LogPreprocessHook.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/DrivenPropertiesNotification.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Objects/RectTransform.h"
#include "Runtime/Objects/ScriptingWrapper.h"
#include "Runtime/Support/CommandLine.h"

namespace
{
// Ties the script runtime to the engine's life: startup, directories, the safe point and shutdown,
// while the remaining functions forward to the runtime and keep no state here. Startup hands the
// engine functions that call into the runtime, and shutdown takes them back before the runtime
// goes. A liveness scan starts with its begin function, whose returned state is passed to the root
// and statics functions and finally to the end function.
uint32_t NewWrapperHandle(ScriptingObject* wrapper) { return ostrac::GCHandleNew(FromEngineWrapper(wrapper)); }

// The engine is given the address of this table, so it needs static storage and must not move
// while it is installed.
const ScriptingHandleFunctions g_HandleFunctions = {&NewWrapperHandle, &ostrac::GCHandleFree};
}  // namespace

void InitializeScriptingRootDomain()
{
    // Registered before the runtime starts, so the internal calls are in place before any script
    // code can run.
    RegisterScriptingInternalCalls();
    ostrac::InitializeRuntime("Ostrac Root Domain");
    // The domain is asked for only after InitializeRuntime; without one the command line is simply
    // not passed on.
    if (ostrac::Domain* domain = ostrac::GetDomain())
        domain->SetCommandLine(GetCommandLineArgc(), GetCommandLineArgv());
    SetScriptingHandleFunctions(&g_HandleFunctions);
    UI::RectTransform::SetReapplyDrivenPropertiesFunction(&SendReapplyDrivenPropertiesToScripts);
}

bool SetScriptingDirectories(const char* configDirectory, const char* dataDirectory)
{
    // Without a domain there is nothing to hold the paths, and the result is true all the same.
    if (ostrac::Domain* domain = ostrac::GetDomain())
        domain->SetDirectories(configDirectory, dataDirectory);
    return true;
}

void CleanupScripting()
{
    // The hooks go before the runtime does. Otherwise a message logged or a handle freed during
    // the cleanup could call into a runtime that is being torn down.
    SetLogPreprocessHook(nullptr);
    SetScriptingHandleFunctions(nullptr);
    UI::RectTransform::SetReapplyDrivenPropertiesFunction(nullptr);
    ostrac::CleanupRuntime();
}

ScriptingDomainPtr ScriptingGetDomain() { return ostrac::GetDomain(); }

ScriptingThreadPtr ScriptingThreadCurrent() { return ostrac::ThreadCurrent(); }

ScriptingThreadPtr ScriptingThreadAttach() { return ostrac::ThreadAttach(); }

void ScriptingThreadDetach(ScriptingThreadPtr thread) { ostrac::ThreadDetach(thread); }

ScriptingObjectRef ScriptingGCHandleGetTarget(uint32_t handle) { return ostrac::GCHandleGetTarget(handle); }

void ScriptingGCCollect() { ostrac::CollectGarbage(); }

void ScriptingRunSafePoint()
{
    // The runtime's finalizers and collection come first, so the trim sees the coroutine records
    // as that work left them.
    ostrac::RunSafePoint();
    TrimKeptCoroutineRecords();
}

// A collecting runtime would prepare a full collection here; ours frees each
// object as its last reference goes and finds cycles in the collection
// itself, so there is nothing to prepare.
int ScriptingBeforeFullCollect() { return 0; }

ScriptingLivenessState* ScriptingLivenessBegin(ScriptingClassPtr filter, int maxCount,
                                               ScriptingLivenessCallback callback, void* userData)
{
    return ostrac::LivenessBegin(filter, maxCount, callback, userData);
}

void ScriptingLivenessFromRoot(ScriptingObjectPtr root, ScriptingLivenessState* state)
{
    ostrac::LivenessFromRoot(root, state);
}

void ScriptingLivenessFromStatics(ScriptingLivenessState* state) { ostrac::LivenessFromStatics(state); }

void ScriptingLivenessEnd(ScriptingLivenessState* state) { ostrac::LivenessEnd(state); }
