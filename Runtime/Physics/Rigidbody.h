// Rigidbody: the body whose kit actor carries the colliders of its game
// object and its children, so hits on them report the body. The actor is
// placed at the transform's pose; nothing moves it.
#pragma once

#include "Runtime/Objects/Component.h"

namespace physx
{
class PxRigidDynamic;
}

class Rigidbody : public Moxel::Component
{
    DECLARE_OBJECT_CLASS(Rigidbody, Moxel::Component, 54, false)
public:
    Rigidbody(MemLabelIdentifier label, ObjectCreationMode mode) : Component(label, mode) {}
    ~Rigidbody() override;

    void CleanupBeforeDestroy() override;

    // Makes sure the dynamic actor exists in the scene (made at the
    // transform's pose); false without one.
    bool Create(bool addToScene);
    physx::PxRigidDynamic* GetActor() const { return m_Actor; }
    // Releases the actor with whatever shapes it still carries.
    void ReleaseActor();
    int GetCollisionDetectionMode() const { return 0; }
    bool GetDetectCollisions() const { return true; }
    void UpdateMassDistribution() {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    physx::PxRigidDynamic* m_Actor = nullptr;
};
