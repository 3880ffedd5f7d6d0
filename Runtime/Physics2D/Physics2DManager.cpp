// The 2D physics module over the 2D scene: the cameras' ray cast and the
// game object a hit stands for (its rigid body's when it has one).
#include "Runtime/Physics2D/Physics2DManager.h"

#include "Platform/ScriptRuntime/Ref.h"
#include "Runtime/Interfaces/IPhysics2D.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Objects/GameObjectWalks.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Physics2DScene.h"
#include "Runtime/Physics2D/Rigidbody2D.h"

namespace
{
class Physics2DManager final : public IPhysics2D
{
public:
    // Nothing is simulated, so no collision is ever reported for conversion.
    ostrac::Ref<ostrac::Object> ConvertContactToMono(Collision2D*) override { return nullptr; }

    bool Raycast(const Ray& ray, uint32_t layerMask, RaycastHit2D& hit, float distance) override
    {
        return GetPhysics2DScene().GetRayIntersection(ray, distance, layerMask, hit);
    }

    Moxel::GameObject* GetHitObject(const RaycastHit2D& hit) override
    {
        return hit.collider != nullptr ? GetGameObjectOfOwnerInParents(*hit.collider, Rigidbody2D::kClassID) : nullptr;
    }
};

Physics2DManager g_Manager;
}  // namespace

void InstallPhysics2DManager() { SetIPhysics2D(&g_Manager); }

void ReleasePhysics2DManager()
{
    if (GetIPhysics2D() == &g_Manager)
        SetIPhysics2D(nullptr);
}
