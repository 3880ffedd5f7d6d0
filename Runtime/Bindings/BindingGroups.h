// The registration function of every binding group: each registers the
// internal calls of one group of scripting-API classes at the script
// runtime's start-up. BindingRegistration.cpp lists the groups in
// registration order; the immediate-mode GUI group registers the sub-groups
// that follow it here.
#pragma once

// Internal calls of the screen elements: MoxelEngine.GUITexture's colour,
// texture and pixel inset, and MoxelEngine.GUILayer's hit test.
void RegisterGUIElementBindings();

// The camera's ray tests into the 3D and 2D physics scenes.
void RegisterCameraRaycastBindings();

// The immediate-mode GUI's binding group: GUI, GUIUtility and
// GUILayoutUtility, GUIStyle with GUIStyleState and RectOffset, Event and
// TouchScreenKeyboard.
void RegisterIMGUIBindings();

// GUI's internal calls: the settings, labels, buttons and modal windows.
void RegisterGUIBindings();

// GUIUtility's and GUILayoutUtility's internal calls.
void RegisterGUIUtilityBindings();

// GUIStyle's, GUIStyleState's and RectOffset's internal calls.
void RegisterGUIStyleBindings();

// Event's internal calls.
void RegisterEventBindings();

// TouchScreenKeyboard's internal calls, over the keyboard functions the shell
// installs (TouchScreenKeyboardBindings.h).
void RegisterTouchScreenKeyboardBindings();
