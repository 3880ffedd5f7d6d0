// IPhysics2D: what the rest of the engine asks of the 2D physics module,
// which installs itself with SetIPhysics2D at engine start: the fixed step
// and the frame's interpolation, the collision messages' script objects and
// the cameras' ray test.
#pragma once

#include <cstdint>

struct Ray;
struct RaycastHit2D;

namespace Moxel
{
class GameObject;
}  // namespace Moxel

// The module's record of one 2D collision, as the collision messages carry it.
struct Collision2D;

namespace ostrac
{
class Object;
template <class T>
class Ref;
}  // namespace ostrac

class IPhysics2D
{
public:
    virtual ~IPhysics2D() = default;

    // One fixed step of the 2D world.
    virtual void FixedUpdate(float fixedDeltaTime) = 0;
    // Once per frame after the fixed steps: the poses of interpolated and
    // extrapolated bodies, sinceLastStep seconds after the last step.
    virtual void DynamicUpdate(float sinceLastStep, float fixedDeltaTime) = 0;
    // The scripts' Collision2D object for the record; null when it cannot be made.
    virtual ostrac::Ref<ostrac::Object> CreateCollision2DObject(Collision2D* collision) = 0;
    // The closest collider a 3D ray (direction of unit length) meets in the
    // 2D world up to distance, on the mask's layers; false when none.
    virtual bool GetRayIntersection(const Ray& ray, uint32_t layerMask, RaycastHit2D& hit, float distance) = 0;
    // The game object of the hit collider's attached rigid body when it has
    // one, else the collider's own game object; null without a collider.
    virtual Moxel::GameObject* GetRayIntersectionObject(const RaycastHit2D& hit) = 0;
};
