// What the GUI bindings share: the managed GUIContent read into the
// one temporary native content, and the registry of live native GUI
// structures whose addresses script code may pass back (anything else is a
// released structure: System.NullReferenceException "GetRef").
#pragma once

#include "Runtime/Mono/BindingConventions.h"

struct GUIContent;
struct GUIStyle;
struct GUIEventData;

// Fills the temporary native content from the managed one; null leaves it
// empty.
GUIContent& GUIContentFromManaged(ScriptingObjectPtr content);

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
