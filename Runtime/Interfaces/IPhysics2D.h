// IPhysics2D: what the rest of the engine asks of the 2D physics module,
// which installs itself with SetIPhysics2D: the collision messages'
// conversion and the cameras' ray cast.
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
    // The scripts' Collision2D object for the record; null when it cannot be made.
    virtual ostrac::Ref<ostrac::Object> ConvertContactToMono(Collision2D* collision) = 0;
    // The closest collider a 3D ray (direction of unit length) meets in the
    // 2D world up to distance, on the mask's layers; false when none.
    virtual bool Raycast(const Ray& ray, uint32_t layerMask, RaycastHit2D& hit, float distance) = 0;
    // The game object of the hit collider's attached rigid body when it has
    // one, else the collider's own game object.
    virtual Moxel::GameObject* GetHitObject(const RaycastHit2D& hit) = 0;

protected:
    ~IPhysics2D() = default;
};
