// What the GUI bindings share: the managed GUIContent read into a native
// content of the call's own, and the registry of live native GUI
// structures whose addresses script code may pass back (anything else is a
// released structure: System.NullReferenceException "GetRef").
#pragma once

#include "Runtime/Mono/BindingConventions.h"

#include "Runtime/IMGUI/GUIContent.h"
struct GUIStyle;
struct GUIEventData;

// The native content of the managed one, for one call: a window function
// that declares contents while another is drawn has its own. Null is
// warned about and gives an empty content.
GUIContent GUIContentFromManaged(ScriptingObjectPtr content);

// Native styles made by GUIStyle.Init / InitCopy and not yet cleaned up.
void RegisterLiveGUIStyle(GUIStyle* style);
void UnregisterLiveGUIStyle(GUIStyle* style);
// The style at an address script code passed; raises "GetRef" unless it is
// a live native style.
GUIStyle& RequireLiveGUIStyle(void* address);

// Native event records made by Event.Init and not yet cleaned up.
void RegisterLiveGUIEvent(GUIEventData* event);
void UnregisterLiveGUIEvent(GUIEventData* event);
GUIEventData& RequireLiveGUIEvent(void* address);

// The m_Ptr of an owner: the structure the binding allocated, stored and
// later cleared.
void SetScriptingOwnerStructure(ScriptingObjectPtr owner, void* structure);
