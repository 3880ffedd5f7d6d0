// The engine's checked game-object operations: creating game objects with
// components by class name, and (through DestroyObject.h) destroying objects.
#pragma once

#include <cstdint>

#include "Runtime/ObjectOperations/DestroyObject.h"

// An active game object with the named components, added in order through
// the component rules; each name that cannot be added is logged. The list of
// names ends with a null entry.
Moxel::GameObject& CreateGameObject(const char* name, const char* className, ...) __attribute__((sentinel));
// The same with hide flags set before anything else, and left inactive
// unless asked to activate.
Moxel::GameObject& CreateGameObjectWithHideFlags(const char* name, bool activate, uint32_t hideFlags,
                                                 const char* className, ...) __attribute__((sentinel));
// The scripting API's creation: "New Game Object" when the name is null, with a Transform.
Moxel::GameObject& CreateGameObjectWithTransform(const char* name);
