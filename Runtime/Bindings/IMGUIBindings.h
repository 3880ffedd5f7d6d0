#pragma once

// The immediate-mode GUI's binding group: GUI, GUIUtility and
// GUILayoutUtility, GUIStyle with GUIStyleState and RectOffset, Event and
// TouchScreenKeyboard.
void RegisterIMGUIBindings();
