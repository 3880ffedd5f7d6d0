// PhysicsStandIn: the neutral answers of every IPhysics slot (nothing done,
// null, zero), for the tests' stand-ins that serve only some of them.
#pragma once

#include "Platform/ScriptRuntime/Ref.h"
#include "Runtime/Interfaces/IPhysics.h"
#include "Runtime/Numerics/Vector3.h"

// A base for test doubles: a derived class overrides just the slots its test exercises and
// inherits the rest. The creating slots return null and the releasing ones do nothing, so a test
// that overrides a creator with real objects must override the matching release too.
class PhysicsStandIn : public IPhysics
{
public:
    void SetRigidbodyState(Object&, const RigidbodyState&) override {}
    // The caller's state is left as it was passed in, not zeroed, so a test that reads it must
    // fill it first.
    void GetRigidbodyState(Object&, RigidbodyState&) override {}
    Vector3f GetRigidbodyVelocity(Object&) override { return Vector3f(0.0f, 0.0f, 0.0f); }
    Vector3f GetGravity() override { return Vector3f(0.0f, 0.0f, 0.0f); }
    void SetCapsuleHeight(Object&, float) override {}
    ostrac::Ref<ostrac::Object> ConvertCollisionToScripting(Collision*) override { return nullptr; }
    int32_t GetColliderMaterial(Object&) override { return 0; }
    int32_t GetMeshColliderMesh(Object&) override { return 0; }
    PhysicsKitMesh* CreateKitMesh(Mesh&, bool, const Matrix4x4f&, int) override { return nullptr; }
    // Reports failure, but still sets both outputs, so a caller that looks at them regardless
    // finds null and 0 instead of uninitialized values.
    bool CookMeshForPlatform(Mesh&, bool, int, uint8_t*& bytes, size_t& size) override
    {
        bytes = nullptr;
        size = 0;
        return false;
    }
    void SetClothSkinnedData(Object&, void*, void*, const void*, int, bool) override {}
    // False comes with the box left untouched.
    bool GetClothWorldBounds(Object&, AABB&) override { return false; }
    void ReleaseKitObject(void*) override {}
    physx::PxHeightField* CreateHeightField(const physx::PxHeightFieldDesc&) override { return nullptr; }
    void ReleaseTriangleMesh(PhysicsKitMesh*) override {}
    void ReleaseConvexMesh(PhysicsKitMesh*) override {}
    PhysicsKitMesh* CreateKitMeshFromBytes(bool, const void*, size_t) override { return nullptr; }
    void FreeCookedBytes(void*) override {}
    Vector3f GetRigidbodyPointVelocity(Object&, const Vector3f&) override { return Vector3f(0.0f, 0.0f, 0.0f); }
};
