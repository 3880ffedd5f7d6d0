// GUIUtility and GUILayoutUtility bindings: control IDs, the hot and
// keyboard controls, the copy buffer, the built-in skin, the GUI depth and
// the window rectangles.
#include "Runtime/Bindings/BindingGroups.h"

#include "Runtime/Bindings/DefaultGUISkin.h"
#include "Runtime/IMGUI/GUICopyBuffer.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIWindows.h"
#include "Runtime/InternalCalls/GUILayoutUtilityCalls.h"
#include "Runtime/InternalCalls/GUIUtilityCalls.h"
#include "Runtime/InternalCalls/ScriptValueTypes.h"
#include "Runtime/Mono/BindingConventions.h"

namespace
{
// Forwards script calls to the native GUI state, the copy buffer, the default skin and the window
// list, and keeps no state of its own. Control IDs, the hot control, the keyboard control and the
// GUI depth all go through GetGUIState(), so what one call sets is what the later ones work on.
// Texts are converted at this boundary, and rectangles cross through pointers to the script's
// values. The functions are local to this file, so a new one can be called from script only once
// RegisterGUIUtilityBindings ties it to its call.
int32_t GUIUtility_GetControlID(int32_t hint, int32_t focus)
{
    return GetGUIState().GetControlID(hint, static_cast<GUIFocusType>(focus));
}

void GUIUtility_Internal_SetHotControl(int32_t value) { GetGUIState().hotControl = value; }
int32_t GUIUtility_get_keyboardControl() { return GetGUIState().keyboardControl; }
void GUIUtility_set_keyboardControl(int32_t value) { GetGUIState().keyboardControl = value; }

ScriptingStringRef GUIUtility_get_systemCopyBuffer()
{
    // The local keeps the characters alive while the script string is built from them. The size
    // goes along, so the length does not depend on a terminator.
    const CoreString text = GetGUICopyBuffer();
    return CreateScriptingStringWithLength(text.c_str(), text.size());
}

void GUIUtility_set_systemCopyBuffer(ScriptingStringPtr value)
{
    // The converted text lives only until the end of this statement, so the buffer has to keep a
    // copy, not the pointer.
    SetGUICopyBuffer(ICallString{value}.ToUTF8().c_str());
}

// The mode is ignored: every value gets the same skin.
ScriptingObjectRef GUIUtility_Internal_GetDefaultSkin(int32_t /*skinMode*/) { return GetDefaultGUISkin(); }

void GUIUtility_Internal_ExitGUI() {}

int32_t GUIUtility_Internal_GetGUIDepth() { return GetGUIState().guiDepth; }

void GUILayoutUtility_Internal_GetWindowRect(int32_t windowID, MoxelEngine::Rect* value)
{
    WriteScriptingValue(value, GUIWindows::GetWindowRect(windowID));
}

void GUILayoutUtility_INTERNAL_CALL_Internal_MoveWindow(int32_t windowID, MoxelEngine::Rect* r)
{
    // The rectangle is only read; no adjusted position is written back through r.
    GUIWindows::MoveWindow(windowID, ReadScriptingValue<Rectf>(r));
}
}  // namespace

void RegisterGUIUtilityBindings()
{
    RegisterBinding(Calls::GUIUtility::GetControlID, &GUIUtility_GetControlID);
    RegisterBinding(Calls::GUIUtility::Internal_SetHotControl, &GUIUtility_Internal_SetHotControl);
    RegisterBinding(Calls::GUIUtility::get_keyboardControl, &GUIUtility_get_keyboardControl);
    RegisterBinding(Calls::GUIUtility::set_keyboardControl, &GUIUtility_set_keyboardControl);
    RegisterBinding(Calls::GUIUtility::get_systemCopyBuffer, &GUIUtility_get_systemCopyBuffer);
    RegisterBinding(Calls::GUIUtility::set_systemCopyBuffer, &GUIUtility_set_systemCopyBuffer);
    RegisterBinding(Calls::GUIUtility::Internal_GetDefaultSkin, &GUIUtility_Internal_GetDefaultSkin);
    RegisterBinding(Calls::GUIUtility::Internal_ExitGUI, &GUIUtility_Internal_ExitGUI);
    RegisterBinding(Calls::GUIUtility::Internal_GetGUIDepth, &GUIUtility_Internal_GetGUIDepth);
    RegisterBinding(Calls::GUILayoutUtility::Internal_GetWindowRect, &GUILayoutUtility_Internal_GetWindowRect);
    RegisterBinding(Calls::GUILayoutUtility::INTERNAL_CALL_Internal_MoveWindow,
                    &GUILayoutUtility_INTERNAL_CALL_Internal_MoveWindow);
}
