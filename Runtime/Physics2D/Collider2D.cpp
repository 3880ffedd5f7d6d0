// Collider2D: membership in the 2D scene and the static body that carries
// the fixture, renewed from the transform when a change marked it.
#include "Runtime/Physics2D/Collider2D.h"

#include <box2d/box2d.h>

#include <cmath>

#include "Runtime/Core/ThreadId.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectWalks.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics2D/Collider2DTransfer.h"
#include "Runtime/Physics2D/Physics2DScene.h"
#include "Runtime/Physics2D/Rigidbody2D.h"

namespace
{
void OnTransformChanged(Object* receiver, int, MessageData&)
{
    static_cast<Collider2D*>(receiver)->SetShapeOutOfDate();
}

// The rotation about z of a rotation, in radians.
float AngleAboutZ(const Quaternionf& q)
{
    return std::atan2(2.0f * (q.w * q.z + q.x * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
}
}  // namespace

Collider2D::~Collider2D()
{
    MOXEL_ASSERT_MSG(m_Body == nullptr, "a 2D collider is destroyed with its body in the world");
}

void Collider2D::CleanupBeforeDestroy()
{
    DestroyBody();
    if (Physics2DScene* scene = GetPhysics2DScenePtr())
        scene->RemoveCollider(*this);
    Super::CleanupBeforeDestroy();
}

void Collider2D::InitializeClass()
{
    Moxel::GameObject::RegisterMessageHandler(kClassID, kOnTransformChanged, &OnTransformChanged,
                                              kMessageIntParameter);
}

void Collider2D::AwakeFromLoad(int awakeMode)
{
    Behaviour::AwakeFromLoad(awakeMode);
    m_OutOfDate = true;
    GetPhysics2DScene().AddCollider(*this);
}

void Collider2D::SetOffset(const Vector2f& offset)
{
    m_Offset = offset;
    SetShapeOutOfDate();
}

Rigidbody2D* Collider2D::GetAttachedRigidbody() const
{
    const Moxel::GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr
               ? static_cast<Rigidbody2D*>(FindComponentInParents(*gameObject, Rigidbody2D::kClassID))
               : nullptr;
}

bool Collider2D::TakesPartInQueries() const
{
    return m_Body != nullptr && m_Body->GetFixtureList() != nullptr && IsAddedToManager();
}

bool Collider2D::ContainsPoint(const Vector2f& point) const
{
    if (m_Body == nullptr)
        return false;
    for (const b2Fixture* fixture = m_Body->GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext())
    {
        if (fixture->TestPoint(b2Vec2(point.x, point.y)))
            return true;
    }
    return false;
}

void Collider2D::SyncWithTransform()
{
    if (!m_OutOfDate)
        return;
    m_OutOfDate = false;
    Moxel::GameObject* gameObject = GetGameObjectPtr();
    Transform* transform = gameObject != nullptr ? gameObject->QueryTransform() : nullptr;
    DestroyBody();
    if (transform == nullptr)
        return;

    const Vector3f position = transform->GetPosition();
    const Vector3f scale = transform->GetWorldScaleLossy();
    m_Depth = position.z;
    b2BodyDef definition;
    definition.type = b2_staticBody;
    definition.position.Set(position.x, position.y);
    definition.angle = AngleAboutZ(transform->GetRotation());
    definition.userData.pointer = reinterpret_cast<uintptr_t>(this);
    m_Body = GetPhysics2DScene().GetWorld().CreateBody(&definition);
    CreateShape(*m_Body, Vector2f(m_Offset.x * scale.x, m_Offset.y * scale.y),
                Vector2f(std::fabs(scale.x), std::fabs(scale.y)));
    for (b2Fixture* fixture = m_Body->GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext())
        fixture->GetUserData().pointer = reinterpret_cast<uintptr_t>(this);
}

void Collider2D::DestroyBody()
{
    if (m_Body == nullptr)
        return;
    MOXEL_ASSERT_MAIN_THREAD();
    if (Physics2DScene* scene = GetPhysics2DScenePtr())
        scene->GetWorld().DestroyBody(m_Body);
    m_Body = nullptr;
}

IMPLEMENT_OBJECT_TRANSFERS(Collider2D)
