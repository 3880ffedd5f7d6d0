#pragma once

// GUIStyle's, GUIStyleState's and RectOffset's internal calls.
void RegisterGUIStyleBindings();
