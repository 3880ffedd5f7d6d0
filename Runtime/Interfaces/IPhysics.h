// IPhysics: what the rest of the engine asks of the 3D physics module, which
// installs itself with SetIPhysics: rigid-body state, gravity, the capsule's
// height, the collision messages' conversion, collider references, the
// collision-mesh operations that meshes use, cloth skinning and the release
// of kit objects. The slots keep the module's order.
#pragma once

#include <cstddef>
#include <cstdint>

struct AABB;
class Mesh;
class Object;
struct Matrix4x4f;
struct Vector3f;

// A cooked triangle or convex mesh of the physics kit, opaque to the engine.
struct PhysicsKitMesh;
// The module's record of one collision, as the collision messages carry it.
struct Collision;
// A rigid body's pose and velocities, as networking and animation move them.
struct RigidbodyState
{
    float position[3];
    float rotation[4];  // x, y, z, w
    float velocity[3];
    float angularVelocity[3];
};

namespace physx
{
class PxHeightField;
struct PxHeightFieldDesc;
}  // namespace physx

namespace ostrac
{
class Object;
template <class T>
class Ref;
}  // namespace ostrac

class IPhysics
{
public:
    virtual void SetRigidbodyState(Object& rigidbody, const RigidbodyState& state) = 0;
    virtual void GetRigidbodyState(Object& rigidbody, RigidbodyState& state) = 0;
    virtual Vector3f GetRigidbodyVelocity(Object& rigidbody) = 0;
    virtual Vector3f GetGravity() = 0;
    virtual void SetCapsuleHeight(Object& capsule, float height) = 0;
    // The scripts' Collision object for the record; null when it cannot be made.
    virtual ostrac::Ref<ostrac::Object> ConvertCollisionToScripting(Collision* collision) = 0;
    // The instance ID of the collider's material, 0 for none.
    virtual int32_t GetColliderMaterial(Object& collider) = 0;
    // The instance ID of the mesh collider's mesh, 0 for none.
    virtual int32_t GetMeshColliderMesh(Object& meshCollider) = 0;
    // Cooks the mesh (a convex hull when convex is set) and creates the kit's
    // mesh from it; null when cooking fails.
    virtual PhysicsKitMesh* CreateKitMesh(Mesh& mesh, bool convex, const Matrix4x4f& scaleMatrix, int scaleFlags) = 0;
    // The cooked bytes of the mesh for a platform, allocated for
    // FreeCookedBytes; false when cooking fails.
    virtual bool CookMeshForPlatform(Mesh& mesh, bool convex, int platform, uint8_t*& bytes, size_t& size) = 0;
    // The renderer's skinned vertices of this frame for the cloth to take
    // as its target and, with immediate set, to write its result into.
    virtual void SetClothSkinnedData(Object& cloth, void* positions, void* normals, const void* tangents, int stride,
                                     bool immediate) = 0;
    virtual void ReleaseKitObject(void* kitObject) = 0;
    virtual physx::PxHeightField* CreateHeightField(const physx::PxHeightFieldDesc& desc) = 0;
    virtual void ReleaseTriangleMesh(PhysicsKitMesh* mesh) = 0;
    virtual void ReleaseConvexMesh(PhysicsKitMesh* mesh) = 0;
    // The kit's mesh from cooked bytes; null when they are refused.
    virtual PhysicsKitMesh* CreateKitMeshFromBytes(bool convex, const void* data, size_t size) = 0;
    virtual void FreeCookedBytes(void* bytes) = 0;
    // The body's velocity at a world point (its linear velocity plus the
    // turn of its angular velocity about its centre of mass).
    virtual Vector3f GetRigidbodyPointVelocity(Object& rigidbody, const Vector3f& point) = 0;
    // The cloth's world bounds; false before it has any.
    virtual bool GetClothWorldBounds(Object& cloth, AABB& bounds) = 0;

protected:
    ~IPhysics() = default;
};
