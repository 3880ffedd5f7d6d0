// Stand-ins for the physics modules' collision conversion: each conversion
// is recorded and answers a new managed
// object of the class the test names (its Collision or Collision2D stand-in),
// or null without one. Install them with SetIPhysics and SetIPhysics2D.
#pragma once

#include <vector>

#include "Platform/ScriptRuntime/Class.h"
#include "Platform/ScriptRuntime/Ref.h"
#include "Runtime/Interfaces/IPhysics.h"
#include "Tests/Support/PhysicsStandIn.h"
#include "Runtime/Interfaces/IPhysics2D.h"

template <class NativeCollision>
class CollisionConversionRecorder
{
public:
    ostrac::Class* managedClass = nullptr;
    std::vector<NativeCollision*> converted;

protected:
    ostrac::Ref<ostrac::Object> Record(NativeCollision* collision)
    {
        converted.push_back(collision);
        return managedClass != nullptr ? managedClass->Instantiate() : nullptr;
    }
};

class RecordingCollisionPhysics final : public PhysicsStandIn, public CollisionConversionRecorder<Collision>
{
public:
    ostrac::Ref<ostrac::Object> ConvertCollisionToScripting(Collision* collision) override { return Record(collision); }
};

class RecordingCollisionPhysics2D final : public IPhysics2D, public CollisionConversionRecorder<Collision2D>
{
public:
    void FixedUpdate(float) override {}
    void DynamicUpdate(float, float) override {}
    ostrac::Ref<ostrac::Object> CreateCollision2DObject(Collision2D* collision) override { return Record(collision); }
    bool GetRayIntersection(const Ray&, uint32_t, RaycastHit2D&, float) override { return false; }
    Moxel::GameObject* GetRayIntersectionObject(const RaycastHit2D&) override { return nullptr; }
};
