// The engine's built-in GUI skin: the built-in resource
// "GameSkin/GameSkin.guiskin" when the data has one, otherwise a skin made
// here once with the engine's own look (readable text, padded boxes,
// buttons, text fields and windows on framed backgrounds made with it), so
// GUI code always has a skin to draw with.
#pragma once

#include "Runtime/Mono/ScriptingTypes.h"

inline constexpr char kDefaultGUISkinResource[] = "GameSkin/GameSkin.guiskin";

// A new, empty GUISkin (a scriptable object of the engine's own class).
ScriptingObjectRef CreateGUISkinObject();
// The skin's managed object; null only when no skin can be made.
ScriptingObjectRef GetDefaultGUISkin();
// Destroys a skin made here (engine shutdown, test teardown); a skin from
// the data stays with the built-in resources.
void DestroyDefaultGUISkin();
