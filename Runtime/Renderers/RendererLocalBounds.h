// The bounds of a game object's renderer in the game object's own space,
// which colliders, joints and navigation agents size themselves to.
#pragma once

#include "Runtime/Objects/AABB.h"

namespace Moxel
{
class GameObject;
}  // namespace Moxel

// False, with the all-zero box, when the game object has no renderer or its
// renderer's local bounds have zero extent. Refreshes the renderer's cached
// transform information: main thread only.
bool CalculateRendererLocalBounds(Moxel::GameObject& gameObject, AABB& outBounds);
