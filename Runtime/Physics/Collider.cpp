// Collider: membership in the physics scene and the collision object's pose
// and shape, renewed from the transform when a change marked them.
#include "Runtime/Physics/Collider.h"

#include <btBulletCollisionCommon.h>

#include <cmath>

#include "Runtime/Core/Assert.h"
#include "Runtime/Numerics/Quaternion.h"
#include "Runtime/Objects/ComponentInParents.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/BulletConversions.h"
#include "Runtime/Physics/ColliderTransfer.h"
#include "Runtime/Physics/PhysicsScene.h"
#include "Runtime/Physics/Rigidbody.h"

namespace
{
void OnTransformChanged(Object* receiver, int, MessageData&) { static_cast<Collider*>(receiver)->SetShapeOutOfDate(); }

Vector3f AbsoluteScale(const Vector3f& scale)
{
    return Vector3f(std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z));
}
}  // namespace

Collider::Collider(MemLabelIdentifier label, ObjectCreationMode mode)
    : Component(label, mode), m_Object(std::make_unique<btCollisionObject>())
{
    m_Object->setUserPointer(this);
}

Collider::~Collider()
{
    MOXEL_ASSERT_MSG(m_Object->getBroadphaseHandle() == nullptr, "a collider is destroyed still in the physics world");
}

void Collider::CleanupBeforeDestroy()
{
    if (PhysicsScene* scene = GetPhysicsScenePtr())
        scene->RemoveCollider(*this);
    Super::CleanupBeforeDestroy();
}

void Collider::InitializeClass()
{
    Moxel::GameObject::RegisterMessageHandler(kClassID, kOnTransformChanged, &OnTransformChanged,
                                              kMessageIntParameter);
}

void Collider::AwakeFromLoad(int awakeMode)
{
    Component::AwakeFromLoad(awakeMode);
    m_OutOfDate = true;
    GetPhysicsScene().AddCollider(*this);
}

bool Collider::TakesPartInQueries() const { return m_Enabled && m_Shape != nullptr && IsActive(); }

Rigidbody* Collider::GetAttachedRigidbody() const
{
    const Moxel::GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr
               ? static_cast<Rigidbody*>(FindComponentInParents(*gameObject, Rigidbody::kClassID))
               : nullptr;
}

AABB Collider::GetWorldBounds()
{
    SyncWithTransform();
    if (m_Shape == nullptr)
        return AABB{FromBullet(m_Object->getWorldTransform().getOrigin()), Vector3f(0.0f, 0.0f, 0.0f)};
    btVector3 minimum, maximum;
    m_Shape->getAabb(m_Object->getWorldTransform(), minimum, maximum);
    return AABB{FromBullet((minimum + maximum) * 0.5f), FromBullet((maximum - minimum) * 0.5f)};
}

void Collider::SyncWithTransform()
{
    if (!m_OutOfDate)
        return;
    m_OutOfDate = false;
    Moxel::GameObject* gameObject = GetGameObjectPtr();
    Transform* transform = gameObject != nullptr ? gameObject->QueryTransform() : nullptr;
    if (transform == nullptr)
        return;

    const Vector3f scale = transform->GetWorldScaleLossy();
    const Quaternionf rotation = transform->GetRotation();
    const Vector3f center = transform->GetPosition() + RotateVectorByQuat(rotation, Scale(GetShapeCenter(), scale));
    m_Object->setWorldTransform(
        btTransform(btQuaternion(rotation.x, rotation.y, rotation.z, rotation.w), ToBullet(center)));

    // The world keeps a proxy sized for the old shape: leave and rejoin it.
    PhysicsScene& scene = GetPhysicsScene();
    scene.LeaveWorld(*m_Object);
    m_Shape = CreateShape(AbsoluteScale(scale));
    m_Object->setCollisionShape(m_Shape.get());
    if (m_Shape != nullptr)
        scene.JoinWorld(*m_Object);
}

IMPLEMENT_OBJECT_TRANSFERS(Collider)
