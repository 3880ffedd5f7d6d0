// The ray-cast service over the physics scene: the closest hit, and the
// game object a hit stands for (its rigid body's when it has one).
#include "Runtime/Physics/PhysXRaycast.h"

#include "Runtime/Interfaces/IRaycast.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Objects/ComponentInParents.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/PhysicsScene.h"
#include "Runtime/Physics/Rigidbody.h"

namespace
{
class PhysXRaycast final : public IRaycast
{
public:
    bool Raycast(const Ray& ray, float distance, uint32_t layerMask, RaycastHit& hit) override
    {
        return GetPhysicsScene().Raycast(ray, distance, layerMask, hit);
    }

    Moxel::GameObject* GetHitObject(const RaycastHit& hit) override
    {
        return hit.collider != nullptr ? GetGameObjectOfOwnerInParents(*hit.collider, Rigidbody::kClassID) : nullptr;
    }
};

PhysXRaycast g_Raycast;
}  // namespace

void InstallPhysXRaycast() { SetIRaycast(&g_Raycast); }

void ReleasePhysXRaycast()
{
    if (GetIRaycast() == &g_Raycast)
        SetIRaycast(nullptr);
}
