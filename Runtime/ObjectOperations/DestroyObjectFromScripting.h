// Object.Destroy and Object.DestroyImmediate of the scripting API.
#pragma once

#include <cstdint>

namespace Moxel
{
class GameObject;
}  // namespace Moxel
class Object;

// Disables every behaviour of the game object, in component order.
void DisableBehaviours(Moxel::GameObject& gameObject);
// Without a delay the object's behaviours (a game object's and its direct
// children's) stop at once; the object itself goes after the delay. An ID of
// no object does nothing.
void DestroyObjectFromScripting(int32_t instanceID, float delay);
// Destroys at once with the engine's checks; the assets flag is not used.
void DestroyObjectFromScriptingImmediate(Object* object, bool allowDestroyingAssets);
