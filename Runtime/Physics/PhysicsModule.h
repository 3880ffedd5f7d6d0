// PhysicsModule: the physics module's IPhysics, and its three entries in
// the engine's module registry (create, an empty one, release).
#pragma once

#include "Runtime/Interfaces/IPhysics.h"

// Declares the overrides through which code holding only an IPhysics reaches the physics engine.
// Rigidbodies, colliders and cloth are passed as plain Object references, so the signatures need
// no component types. The class has no fields of its own, so whatever its methods work on is kept
// elsewhere. InstallPhysicsModule stands outside the class and does the registering.
class PhysicsModule final : public IPhysics
{
public:
    void SetRigidbodyState(Object& rigidbody, const RigidbodyState& state) override;
    void GetRigidbodyState(Object& rigidbody, RigidbodyState& state) override;
    Vector3f GetRigidbodyVelocity(Object& rigidbody) override;
    Vector3f GetGravity() override;
    void SetCapsuleHeight(Object& capsule, float height) override;
    ostrac::Ref<ostrac::Object> ConvertCollisionToScripting(Collision* collision) override;
    int32_t GetColliderMaterial(Object& collider) override;
    int32_t GetMeshColliderMesh(Object& meshCollider) override;
    PhysicsKitMesh* CreateKitMesh(Mesh& mesh, bool convex, const Matrix4x4f& scaleMatrix, int scaleFlags) override;
    // The return value is a bool, while the cooked data comes back through bytes and size,
    // references to the caller's own variables.
    bool CookMeshForPlatform(Mesh& mesh, bool convex, int platform, uint8_t*& bytes, size_t& size) override;
    void SetClothSkinnedData(Object& cloth, void* positions, void* normals, const void* tangents, int stride,
                             bool immediate) override;
    void ReleaseKitObject(void* kitObject) override;
    physx::PxHeightField* CreateHeightField(const physx::PxHeightFieldDesc& desc) override;
    void ReleaseTriangleMesh(PhysicsKitMesh* mesh) override;
    void ReleaseConvexMesh(PhysicsKitMesh* mesh) override;
    PhysicsKitMesh* CreateKitMeshFromBytes(bool convex, const void* data, size_t size) override;
    void FreeCookedBytes(void* bytes) override;
    Vector3f GetRigidbodyPointVelocity(Object& rigidbody, const Vector3f& point) override;
    bool GetClothWorldBounds(Object& cloth, AABB& bounds) override;
};

// Puts the module's registration into its place of the built-in modules.
void InstallPhysicsModule();
