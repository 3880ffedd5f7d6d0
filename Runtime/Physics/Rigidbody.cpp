// The rigid body's stored form and its kit actor.
#include "Runtime/Physics/Rigidbody.h"

#include "Platform/PhysicsKit/PxScene.h"
#include "Runtime/Core/Assert.h"
#include "Runtime/Objects/ComponentTransfer.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/PhysicsManager.h"

namespace
{
// The colliders whose shapes hang on the actor, below the game object.
void CollectCarriedColliders(Transform& transform, const Rigidbody& body, std::vector<Collider*>& colliders)
{
    Moxel::GameObject& gameObject = transform.GetGameObject();
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        auto* collider = DynamicObjectCast<Collider>(gameObject.GetComponentPtrAtIndex(i));
        if (collider != nullptr && collider->GetRigidbody() == &body)
            colliders.push_back(collider);
    }
    for (int i = 0; i < transform.GetChildrenCount(); ++i)
        CollectCarriedColliders(*transform.GetChild(i), body, colliders);
}
}  // namespace

Rigidbody::~Rigidbody() { MOXEL_ASSERT_MSG(m_Actor == nullptr, "a rigid body is destroyed with its actor"); }

template <class TransferFunction>
void Rigidbody::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

IMPLEMENT_OBJECT_TRANSFERS(Rigidbody)

bool Rigidbody::Create(bool addToScene)
{
    if (m_Actor != nullptr)
        return true;
    if (gPhysicsSDK == nullptr || gPhysicsScene == nullptr)
        return false;
    const Transform* transform = GetGameObject().QueryTransform();
    physx::PxTransform pose;
    if (transform != nullptr)
    {
        const ShapePose world{transform->GetPosition(), transform->GetRotation()};
        pose = ToKitPose(world);
    }
    m_Actor = gPhysicsSDK->createRigidDynamic(pose);
    if (m_Actor == nullptr)
        return false;
    m_Actor->userData = this;
    if (addToScene)
        gPhysicsScene->addActor(*m_Actor);
    return true;
}

void Rigidbody::CleanupBeforeDestroy()
{
    if (m_Actor != nullptr)
    {
        std::vector<Collider*> colliders;
        if (Transform* transform = GetGameObject().QueryTransform())
            CollectCarriedColliders(*transform, *this, colliders);
        for (Collider* collider : colliders)
        {
            collider->Cleanup();
            if (collider->GetEnabled())
                collider->Create(this);
        }
    }
    ReleaseActor();
    Super::CleanupBeforeDestroy();
}

void Rigidbody::ReleaseActor()
{
    if (m_Actor == nullptr)
        return;
    m_Actor->release();
    m_Actor = nullptr;
}
