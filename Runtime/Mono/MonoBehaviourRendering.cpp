// MonoBehaviour's calls from rendering and the immediate-mode GUI:
// OnRenderObject, OnRenderImage and the OnGUI pass. Each runs the deferred
// Start first, so a behaviour drawn before its first update has started.
#include "Runtime/Mono/MonoBehaviour.h"

#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingWrappers.h"

namespace
{
// The scripts' GUI utility ends a pass that an exception left; it answers
// true for the exception that exits the GUI on purpose.
ScriptingMethodPtr FindEndGUIFromException()
{
    return FindScriptingMethodByName("MoxelEngine.dll", "MoxelEngine", "GUIUtility", "EndGUIFromException");
}

const CommonScriptingClasses* CommonClasses()
{
    const ScriptingManager* manager = GetScriptingManager();
    return manager != nullptr ? &manager->GetCommonClasses() : nullptr;
}

// A null method is skipped, so a pass goes on without the managed helper. The integers are added
// in list order, which must match the managed method's parameters.
void InvokeGUIUtility(ScriptingMethodPtr method, std::initializer_list<int32_t> arguments)
{
    if (method == nullptr)
        return;
    ScriptingInvocation invocation(method);
    for (int32_t argument : arguments)
        invocation.Arguments().AddInt(argument);
    invocation.Invoke();
}

// True when the GUI utility took the exception as the GUI's own exit.
bool EndGUIFromException(ScriptingExceptionPtr exception)
{
    ScriptingMethodPtr method = FindEndGUIFromException();
    // Without the managed method no exception counts as a deliberate exit, so DoGUI logs it.
    if (method == nullptr)
        return false;
    ScriptingInvocation invocation(method);
    invocation.Arguments().AddObject(exception);
    return invocation.InvokeBoolean();
}

void MakeMasterEventCurrent()
{
    const CommonScriptingClasses* common = CommonClasses();
    InvokeGUIUtility(common != nullptr ? common->eventMakeMasterEventCurrent : nullptr, {});
}
}  // namespace

// Gives the GUI manager its way into script components. The pass callback hands back DoGUI's
// result, so the manager learns whether the event was used.
void InstallGUIPassCallbacks()
{
    GUIPassCallbacks callbacks;
    callbacks.pass = [](MonoBehaviour& behaviour, int layoutType, int skinMode) {
        return behaviour.DoGUI(layoutType, skinMode);
    };
    callbacks.makeMasterEventCurrent = &MakeMasterEventCurrent;
    callbacks.usesLayout = [](const MonoBehaviour& behaviour) { return behaviour.GetUseGUILayout(); };
    callbacks.objectState = [](const MonoBehaviour& behaviour) { return behaviour.GetObjectGUIState(); };
    SetGUIPassCallbacks(callbacks);
}

void MonoBehaviour::RenderObject()
{
    // The reference keeps the managed object alive through the deferred Start, which is script
    // code and may destroy this behaviour.
    ScriptingObjectRef instance(GetInstance());
    if (instance == nullptr)
        return;
    CallDeferredStart();
    // The order matters: Start may have destroyed or deactivated the behaviour, and IsActive may
    // be asked only of one that still exists.
    if (IsScriptInstanceAlive(instance) && IsActive())
        CallMethod(kSlotRenderObject);
}

void MonoBehaviour::RenderImage(Object* source, Object* destination)
{
    ScriptingObjectRef instance(GetInstance());
    if (instance == nullptr || IsStateMachineTemplate())
        return;
    CallDeferredStart();
    if (!IsScriptInstanceAlive(instance))
        return;
    // Looked up after the deferred Start, so a script without OnRenderImage is still started by
    // this call.
    ScriptingMethodPtr method = m_Cache->GetMethod(kSlotRenderImage);
    if (method == nullptr)
        return;
    // Both wrappers are held in references until the invocation below has returned.
    ScriptingObjectRef sourceWrapper = GetScriptingWrapper(source);
    ScriptingObjectRef destinationWrapper = GetScriptingWrapper(destination);
    ScriptingInvocation invocation(method);
    invocation.target = instance.Get();
    invocation.objectInstanceID = GetInstanceID();
    invocation.Arguments().AddObject(sourceWrapper.Get());
    invocation.Arguments().AddObject(destinationWrapper.Get());
    invocation.Invoke();
}

// True only when OnGUI ran to its end and left the current event marked as used. A missing method,
// a behaviour destroyed by Start and any exception, the deliberate exit included, give false.
bool MonoBehaviour::DoGUI(int layoutType, int skinMode)
{
    ScriptingObjectRef instance(GetInstance());
    ScriptingMethodPtr onGUI = m_Cache != nullptr ? m_Cache->GetMethod(kSlotGUI) : nullptr;
    // Tested before the deferred Start, so a behaviour without OnGUI is not started from here.
    if (instance == nullptr || onGUI == nullptr)
        return false;
    CallDeferredStart();
    if (!IsScriptInstanceAlive(instance))
        return false;

    // From here on every way out must call Restore, as both the exception path and the normal end
    // do.
    const SavedGUIState saved = SavedGUIState::Save();
    // Made on the first pass and kept in the behaviour for later ones.
    if (m_GUIState == nullptr)
        m_GUIState = CreateObjectGUIState();
    GUIEventData& event = *GetGUIState().currentEvent;
    // The opening order is clip, native pass, managed utility; the normal end closes them in
    // reverse.
    GUIClip::Begin(event);
    BeginOnGUI(*m_GUIState);
    // OnGUI may destroy the behaviour: from here on only these are used.
    const int32_t instanceID = GetInstanceID();
    const CommonScriptingClasses* common = CommonClasses();
    InvokeGUIUtility(common != nullptr ? common->guiUtilityBeginGUI : nullptr, {skinMode, instanceID, layoutType});

    ScriptingInvocationNoArgs invocation(onGUI);
    invocation.target = instance.Get();
    invocation.objectInstanceID = instanceID;
    // Logging is held back because the exception may be the GUI's deliberate exit, which is no
    // error.
    invocation.logException = false;
    ScriptingExceptionPtr exception = nullptr;
    invocation.InvokeChecked(&exception);
    if (exception != nullptr)
    {
        // Replaces the managed EndGUI of the normal path. The clips are cleared as a whole, not
        // ended one by one, since the exception may have cut the script off with clips still open.
        const bool exitedOnPurpose = EndGUIFromException(exception);
        GUIClip::Clear();
        EndOnGUI();
        saved.Restore();
        if (!exitedOnPurpose)
            LogScriptingException(exception, "", instanceID);
        return false;
    }
    InvokeGUIUtility(common != nullptr ? common->guiUtilityEndGUI : nullptr, {layoutType});
    EndOnGUI();
    // OnGUI may have made another record current: the clip ends on it.
    GUIClip::End(*GetGUIState().currentEvent);
    // Must be read before Restore, which puts back the state from before the pass.
    const bool used = GetGUIState().currentEvent->type == kGUIEventUsed;
    saved.Restore();
    return used;
}
