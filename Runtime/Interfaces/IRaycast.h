// IRaycast: the 3D ray-cast service the cameras use to find what a ray from
// the screen meets. The 3D physics module installs it with SetIRaycast.
#pragma once

#include <cstdint>

struct Ray;
struct RaycastHit;

namespace Moxel
{
class GameObject;
}  // namespace Moxel

class IRaycast
{
public:
    // The closest hit of the ray (direction of unit length) up to distance
    // among the colliders on the mask's layers; false when nothing is hit.
    virtual bool Raycast(const Ray& ray, float distance, uint32_t layerMask, RaycastHit& hit) = 0;
    // The game object of the hit collider's attached rigid body when it has
    // one, else the collider's own game object.
    virtual Moxel::GameObject* GetHitObject(const RaycastHit& hit) = 0;

protected:
    ~IRaycast() = default;
};
