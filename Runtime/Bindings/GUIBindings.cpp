// GUI bindings: the GUI state's settings and the native controls; a modal
// window's contents run the managed GUI.CallWindowDelegate.
#include "Runtime/Bindings/BindingGroups.h"

#include "Runtime/Bindings/GUIContentConversion.h"
#include "Runtime/IMGUI/GUIContent.h"
#include "Runtime/IMGUI/GUIControls.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIWindows.h"
#include "Runtime/InternalCalls/GUICalls.h"
#include "Runtime/InternalCalls/ScriptValueTypes.h"
#include "Runtime/Mono/BindingConventions.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingInvocation.h"

namespace
{
// What a modal window's contents need: the managed function, skin and style.
struct ManagedWindow
{
    // Plain references held on the stack of GUI_INTERNAL_CALL_DoModalWindow, so they can be used
    // only until that call returns.
    ScriptingObjectPtr function;
    ScriptingObjectPtr skin;
    ScriptingObjectPtr style;
};

void CallManagedWindowFunction(GUIWindow& window, void* userData)
{
    // Looked up once, on the first window drawn. A failed lookup is kept as well, so later windows
    // then return below with their contents undrawn.
    static ScriptingMethodPtr s_CallWindowDelegate =
        FindScriptingMethodByName("MoxelEngine.dll", "MoxelEngine", "GUI", "CallWindowDelegate");
    if (s_CallWindowDelegate == nullptr)
        return;
    // The cast holds only because GUI_INTERNAL_CALL_DoModalWindow passes the address of a
    // ManagedWindow along with this callback.
    const ManagedWindow& managed = *static_cast<const ManagedWindow*>(userData);
    ScriptingInvocation invocation(s_CallWindowDelegate);
    // Arguments are positional: function, window id, skin, the forced-layout flag, width, height,
    // style. Their order and types must match the managed CallWindowDelegate.
    invocation.Arguments().AddObject(managed.function);
    invocation.Arguments().AddInt(window.id);
    invocation.Arguments().AddObject(managed.skin);
    // The window keeps the rectangle it was given: its layout is forced to it.
    invocation.Arguments().AddInt(1);
    // Only the size is passed on; the window's position is not among the arguments.
    invocation.Arguments().AddFloat(window.rect.width);
    invocation.Arguments().AddFloat(window.rect.height);
    invocation.Arguments().AddObject(managed.style);
    invocation.Invoke();
}

// These three setters write straight into the shared GUI state, so the new value holds for
// whatever reads that state next, not for one control.
void GUI_set_changed(bool value) { GetGUIState().changed = value; }
void GUI_set_enabled(bool value) { GetGUIState().enabled = value; }
void GUI_set_depth(int32_t value) { GetGUIState().depth = value; }

void GUI_INTERNAL_CALL_DoLabel(MoxelEngine::Rect* position, ScriptingObjectPtr content, void* style)
{
    // The style is checked before the content is converted, so a released style raises before a
    // null content can log its warning.
    const ::GUIStyle& nativeStyle = RequireLiveGUIStyle(style);
    GUI::DoLabel(ReadScriptingValue<Rectf>(position), GUIContentFromManaged(content), nativeStyle);
}

bool GUI_INTERNAL_CALL_DoButton(MoxelEngine::Rect* position, ScriptingObjectPtr content, void* style)
{
    // The script passes a bare address here, which becomes a reference only after it is found
    // among the live styles.
    const ::GUIStyle& nativeStyle = RequireLiveGUIStyle(style);
    return GUI::DoButton(ReadScriptingValue<Rectf>(position), GUIContentFromManaged(content), nativeStyle);
}

void GUI_INTERNAL_CALL_DoModalWindow(int32_t id, MoxelEngine::Rect* clientRect, ScriptingObjectPtr func,
                                     ScriptingObjectPtr content, ScriptingObjectPtr style, ScriptingObjectPtr skin,
                                     MoxelEngine::Rect* result)
{
    // Here the style arrives as a managed object, so its native pointer is fetched first. A style
    // without one yields null and raises like a released style.
    const ::GUIStyle& nativeStyle = RequireLiveGUIStyle(ScriptingOwnerToOptionalStructure(style));
    const Rectf rect = ReadScriptingValue<Rectf>(clientRect);
    const GUIContent title = GUIContentFromManaged(content);
    // The managed style is kept beside the native one: the contents callback passes the object to
    // script, while the native style goes to GUI::DoModalWindow.
    ManagedWindow managed{func, skin, style};
    // The script's result is written only after GUI::DoModalWindow returns, from the rectangle it
    // gives back.
    WriteScriptingValue(result, GUI::DoModalWindow(id, rect, &CallManagedWindowFunction, &managed, title, nativeStyle));
}
}  // namespace

void RegisterGUIBindings()
{
    RegisterBinding(Calls::GUI::set_changed, &GUI_set_changed);
    RegisterBinding(Calls::GUI::set_enabled, &GUI_set_enabled);
    RegisterBinding(Calls::GUI::set_depth, &GUI_set_depth);
    RegisterBinding(Calls::GUI::INTERNAL_CALL_DoLabel, &GUI_INTERNAL_CALL_DoLabel);
    RegisterBinding(Calls::GUI::INTERNAL_CALL_DoButton, &GUI_INTERNAL_CALL_DoButton);
    RegisterBinding(Calls::GUI::INTERNAL_CALL_DoModalWindow, &GUI_INTERNAL_CALL_DoModalWindow);
}
