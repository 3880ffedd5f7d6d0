// The key-code space and its names: every key, mouse button and joystick
// button has a code from 0 to 569 and, for most codes, a lower-case name
// ("left shift", "mouse 0", "joystick 2 button 5"). The stored input
// settings name buttons by these names; memory keeps the codes.
#pragma once

#include <cstdint>

#include "Runtime/Support/CoreString.h"

// One past the largest key code: the size of the key-state sets.
constexpr int32_t kKeyCodeCount = 570;
// Mouse button i (0-6) is key code kMouseButtonKeyBase + i.
constexpr int32_t kMouseButtonKeyBase = 323;
constexpr int32_t kMouseButtonCount = 7;
// Button b of joystick j (0 = any joystick, 1-11) is
// kJoystickButtonKeyBase + kJoystickButtonCount * j + b.
constexpr int32_t kJoystickButtonKeyBase = 330;
constexpr int32_t kJoystickButtonCount = 20;
constexpr int32_t kJoystickCount = 11;

inline bool IsValidKeyCode(int32_t code) { return code >= 0 && code < kKeyCodeCount; }

// Create, fill and free the two process-wide maps (code to name, name to
// code); the input manager's class initialisation and cleanup run them.
void CreateKeyNameMaps();
void DestroyKeyNameMaps();
// Fills the code-to-name map from the table, then rebuilds the name-to-code
// map from it.
void BuildKeyNameTable();

// Empty when the code has no name (or the maps do not exist).
CoreString KeyToString(int32_t code);
// The code of an exact, case-sensitive name; 0 when the name is unknown.
int32_t StringToKey(const char* name);
