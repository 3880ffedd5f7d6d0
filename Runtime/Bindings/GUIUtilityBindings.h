#pragma once

// GUIUtility's and GUILayoutUtility's internal calls.
void RegisterGUIUtilityBindings();
