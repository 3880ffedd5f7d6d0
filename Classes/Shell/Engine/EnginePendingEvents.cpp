// The shell's pending events: flags the shell sets on the main thread and
// the player loop turns into script calls once per frame, in a fixed order.
#include "Classes/Shell/Engine/EngineInterface.h"

#include <cstdint>

#include "Classes/Shell/App/ShellCallRecorder.h"
#include "Classes/Shell/App/ShellLaterCalls.h"
#include "Classes/Shell/Keyboard/KeyboardShell.h"
#include "Platform/Host/ShellQueues.h"
#include "Platform/ScriptRuntime/Array.h"
#include "Runtime/Interfaces/DisplayManagerAccess.h"
#include "Runtime/Mono/ScriptingArguments.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/ObjectOperations/GameObjectQueries.h"
#include "Runtime/Objects/EngineMessages.h"

namespace
{
// The values index g_Pending, and kPendingEventCount sizes it, so it has to stay last. The order
// of handling comes from kPendingActions, not from here.
enum PendingEvent
{
    kDisplaysUpdated,
    kBannerClicked,
    kBannerLoaded,
    kInterstitialLoaded,
    kReserved,
    kApplicationPaused,
    kApplicationResumed,
    kKeyboardRequest,
    kPendingEventCount,
};

// One flag per event, not a count: two banner loads before the next frame produce one script call.
uint8_t g_Pending[kPendingEventCount] = {};
// Screen numbers as last published. RecreateScriptDisplayList turns them into handles, and
// EngineDisplayList returns this vector by reference, so the next publish changes what a holder of
// that reference sees.
std::vector<int> g_DisplayList;

// Invokes one of the static script methods the scripting manager resolved
// when scripts loaded; without scripts, or without the method, the event is
// handled without a script call.
void InvokeStatic(ScriptingMethodPtr CommonScriptingClasses::*method)
{
    // The member pointer picks which resolved method to read, which lets one function serve all
    // the events without arguments.
    const ScriptingManager* manager = GetScriptingManager();
    ScriptingMethodPtr resolved = manager != nullptr ? manager->GetCommonClasses().*method : nullptr;
    if (resolved != nullptr)
        ScriptingInvokeMethod(resolved, nullptr, ScriptingArguments(), nullptr);
}

// Pause and resume share one message; its bool parameter, 1 or 0, tells them apart.
void SendApplicationPause(bool paused)
{
    RecordShellCall(paused ? "OnApplicationPause(true)" : "OnApplicationPause(false)");
    MessageData data;
    data.type = kMessageBoolParameter;
    data.value = paused ? 1 : 0;
    SendMessageToAllActiveGameObjects(kOnApplicationPause, data);
}

// Adapts EngineHandlePendingEvents to the callback form the queue takes; the pointer is unused.
void HandlePendingEvents(void*) { EngineHandlePendingEvents(); }

// Hands scripts the display handles of the listed screens, in order.
void RecreateScriptDisplayList()
{
    // Without a scripting manager or the method there is no one to tell, so no array is created.
    const ScriptingManager* manager = GetScriptingManager();
    ScriptingMethodPtr method = manager != nullptr ? manager->GetCommonClasses().displayRecreateDisplayList : nullptr;
    if (method == nullptr)
        return;
    ostrac::Array<void*> handles = ostrac::Array<void*>::Create(static_cast<int32_t>(g_DisplayList.size()));
    if (!handles)
        return;
    for (size_t i = 0; i < g_DisplayList.size(); ++i)
        handles[static_cast<int32_t>(i)] = reinterpret_cast<void*>(DisplayHandleForScreen(g_DisplayList[i]));
    ScriptingArguments arguments;
    arguments.AddObject(handles.GetObject());
    ScriptingInvokeMethod(method, nullptr, arguments, nullptr);
}

// The player loop hands the flags over at its application-event step.
void SetPending(PendingEvent event)
{
    // Each call queues the handler again. One run deals with all the flags set so far, so a
    // further queued run finds them clear and does nothing.
    g_Pending[event] = 1;
    QueueApplicationEvent(&HandlePendingEvents, nullptr);
}

// Pairs a flag with the work it triggers. The actions are lambdas without captures, which is what
// lets them convert to plain function pointers.
struct PendingAction
{
    PendingEvent event;
    void (*action)();
};

// The order in which a frame handles its pending events.
const PendingAction kPendingActions[] = {
    {kDisplaysUpdated, [] { InvokeStatic(&CommonScriptingClasses::displayFireDisplaysUpdated); }},
    {kBannerClicked,
     [] {
         RecordShellCall("ADBannerView.FireBannerWasClicked");
         InvokeStatic(&CommonScriptingClasses::adBannerViewFireBannerWasClicked);
     }},
    {kBannerLoaded,
     [] {
         RecordShellCall("ADBannerView.FireBannerWasLoaded");
         InvokeStatic(&CommonScriptingClasses::adBannerViewFireBannerWasLoaded);
     }},
    {kInterstitialLoaded,
     [] {
         RecordShellCall("ADInterstitialAd.FireInterstitialWasLoaded");
         InvokeStatic(&CommonScriptingClasses::adInterstitialAdFireInterstitialWasLoaded);
     }},
    {kApplicationPaused, [] { SendApplicationPause(true); }},
    {kApplicationResumed, [] { SendApplicationPause(false); }},
};
}  // namespace

// Walks the table, not the order of arrival: if pause and resume are both pending, scripts get
// OnApplicationPause(true) and then OnApplicationPause(false). The keyboard request has no entry
// in the table and is left for EngineApplyKeyboardRequest.
void EngineHandlePendingEvents()
{
    for (const PendingAction& pending : kPendingActions)
    {
        if (!g_Pending[pending.event])
            continue;
        pending.action();
        g_Pending[pending.event] = 0;
    }
}

void EngineQueuePauseEvent() { SetPending(kApplicationPaused); }

void EngineQueueResumeEvent() { SetPending(kApplicationResumed); }

void EngineBannerActionFinished() { SetPending(kBannerClicked); }

void EngineBannerLoaded() { SetPending(kBannerLoaded); }

void EngineInterstitialLoaded() { SetPending(kInterstitialLoaded); }

// A count of zero or less publishes an empty list.
void EnginePublishDisplayList(const int* screens, int count)
{
    g_DisplayList.assign(screens, screens + (count > 0 ? count : 0));
    SetPending(kDisplaysUpdated);
    // The script's list is rebuilt at once, while the displays-updated call waits for the player
    // loop, so handlers of that call already find the new list.
    RecreateScriptDisplayList();
    RecordShellCall("EnginePublishDisplayList");
}

const std::vector<int>& EngineDisplayList() { return g_DisplayList; }

// Sets the flag directly, without SetPending, because the player loop's handler does not serve it;
// the keyboard appears when EngineApplyKeyboardRequest is next called.
void EngineRequestKeyboardShow() { g_Pending[kKeyboardRequest] = 1; }

void EngineApplyKeyboardRequest()
{
    // Recorded before the test, so the call shows up even when no keyboard was requested.
    RecordShellCall("EngineApplyKeyboardRequest");
    if (!g_Pending[kKeyboardRequest])
        return;
    KeyboardShellShow();
    g_Pending[kKeyboardRequest] = 0;
}
