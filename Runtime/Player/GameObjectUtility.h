// Creating game objects with components by class name, and destroying any
// object after the engine's checks (a game object with its whole hierarchy).
#pragma once

namespace Moxel
{
class GameObject;
}
class Object;

// An active game object with the named components, in order; each name that
// cannot be added is logged. The list of names ends with a null entry.
Moxel::GameObject& CreateGameObject(const char* name, const char* className, ...) __attribute__((sentinel));
// The scripting API's creation: "New Game Object" when the name is null, with a Transform.
Moxel::GameObject& CreateGameObjectWithTransform(const char* name);

// Null does nothing; refusals are logged. The flag is for the check that no
// other component depends on a destroyed one, which comes with the player's
// component requirement tables; until then no such check is made.
void DestroyObjectWithChecks(Object* object, bool skipRemovalCheck);
