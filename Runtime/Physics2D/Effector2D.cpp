// Effector2D: the stored mask, the records a contact's begin and end make
// and remove, the filter's mask rule, and the manager's effector list.
#include "Runtime/Physics2D/Effector2D.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "Runtime/Objects/BehaviourTransfer.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/ContactFilter2D.h"
#include "Runtime/Physics2D/Effector2DTransfer.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DWorld.h"
#include "Runtime/Serialize/MathSerializeTraits.h"
#include "Runtime/Serialize/Transfer.h"

namespace
{
// Awake modes after which the filter looks again: a plain load, a component
// added at run time, and a load that replaced the stored values.
constexpr int kAwakeRefilters = 4 | 16;
}  // namespace

IMPLEMENT_OBJECT_TRANSFERS(Effector2D)

void Effector2D::Reset()
{
    Super::Reset();
    m_UseColliderMask = true;
    m_ColliderMask.m_Bits = kAllLayers;
}

void Effector2D::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    // Mode 0 has no bits for the mask to find, so it is tested by itself.
    if (awakeMode == 0 || (awakeMode & kAwakeRefilters) != 0)
        RefreshColliders();
}

void Effector2D::AddToManager()
{
    Physics2DManager* manager = GetPhysics2DManager();
    if (manager != nullptr && RecordsContacts())
        manager->AddEffector(*this);
}

void Effector2D::RemoveFromManager()
{
    if (Physics2DManager* manager = GetPhysics2DManager())
        manager->RemoveEffector(*this);
}

void Effector2D::CleanupBeforeDestroy()
{
    RemoveFromManager();
    // ContactEnd dereferences every effector in the lists ContactBegin filled, so the listener has
    // to hear of this one before it is gone.
    if (Physics2DWorld* world = GetPhysics2DWorldPtr())
        world->GetListener().ForgetEffector(*this);
    m_Records.clear();
    Super::CleanupBeforeDestroy();
}

void Effector2D::SetUseColliderMask(bool use)
{
    m_UseColliderMask = use;
    RefreshColliders();
}

void Effector2D::SetColliderMask(uint32_t mask)
{
    m_ColliderMask.m_Bits = mask;
    RefreshColliders();
}

void Effector2D::RefreshColliders()
{
    Moxel::GameObject* gameObject = GetGameObjectPtr();
    // The setters store their values on a disabled effector too; only the refilter is left out.
    if (!GetEnabled() || gameObject == nullptr)
        return;
    for (int i = 0; i < gameObject->GetComponentCount(); ++i)
    {
        auto* collider = dynamic_cast<Collider2D*>(gameObject->GetComponentPtrAtIndex(i));
        if (collider != nullptr && collider->GetEnabled() && collider->GetUsedByEffector())
            collider->Refilter();
    }
}

// Searches the components on each call and does not ask whether the effector is enabled; the
// contact hooks test GetEnabled themselves.
Effector2D* Effector2D::Of(const Collider2D& collider)
{
    const Moxel::GameObject* gameObject = collider.GetGameObjectPtr();
    if (!collider.GetUsedByEffector() || gameObject == nullptr)
        return nullptr;
    // The last effector added is the one a collider hands its contacts to.
    for (int i = gameObject->GetComponentCount() - 1; i >= 0; --i)
    {
        if (auto* effector = dynamic_cast<Effector2D*>(gameObject->GetComponentPtrAtIndex(i)))
            return effector;
    }
    return nullptr;
}

// Sees the contact from one side: with ownIsA false, fixture B and its child index fill the own
// fields. The pointers are borrowed from the world, so a record is good only while its contact
// lives; ContactEnd or ForgetRecords takes it out.
EffectorContact2D Effector2D::MakeRecord(b2Contact& contact, bool ownIsA)
{
    b2Fixture* own = ownIsA ? contact.GetFixtureA() : contact.GetFixtureB();
    b2Fixture* other = ownIsA ? contact.GetFixtureB() : contact.GetFixtureA();
    return EffectorContact2D{own->GetBody(),
                             GetFixtureCollider(*own),
                             own,
                             ownIsA ? contact.GetChildIndexA() : contact.GetChildIndexB(),
                             other->GetBody(),
                             GetFixtureCollider(*other),
                             other,
                             ownIsA ? contact.GetChildIndexB() : contact.GetChildIndexA(),
                             &contact,
                             ownIsA};
}

void Effector2D::ContactBegin(b2Contact& contact, std::vector<Effector2D*>& recorded)
{
    // Both sides are tried, so a contact between the colliders of two effectors can give each its
    // own record. One effector that owns both colliders takes two and is listed twice.
    for (const bool ownIsA : {true, false})
    {
        const b2Fixture& fixture = ownIsA ? *contact.GetFixtureA() : *contact.GetFixtureB();
        const Collider2D* collider = GetFixtureCollider(fixture);
        Effector2D* effector = collider != nullptr ? Of(*collider) : nullptr;
        if (effector == nullptr)
            continue;
        EffectorContact2D record = MakeRecord(contact, ownIsA);
        // Recorded even while the effector is disabled, so one enabled in mid-contact already
        // holds the contacts that touch it.
        if (effector->RecordsContacts())
        {
            effector->m_Records.push_back(record);
            recorded.push_back(effector);
        }
        // The hook gets the local record; m_Records holds a copy made before it, so what the hook
        // changes in the record is not stored.
        if (effector->GetEnabled())
            effector->OnContactBegin(record);
    }
}

void Effector2D::ContactPreSolve(b2Contact& contact)
{
    for (const bool ownIsA : {true, false})
    {
        const b2Fixture& fixture = ownIsA ? *contact.GetFixtureA() : *contact.GetFixtureB();
        const Collider2D* collider = GetFixtureCollider(fixture);
        Effector2D* effector = collider != nullptr ? Of(*collider) : nullptr;
        if (effector == nullptr || !effector->GetEnabled())
            continue;
        // Made afresh for this call and not stored, so the hook also works for effectors that keep
        // no records.
        EffectorContact2D record = MakeRecord(contact, ownIsA);
        effector->OnContactPreSolve(record);
    }
}

void Effector2D::ContactEnd(const b2Contact& contact, const std::vector<Effector2D*>& recorded)
{
    for (Effector2D* effector : recorded)
    {
        std::vector<EffectorContact2D>& records = effector->m_Records;
        const auto found = std::find_if(records.begin(), records.end(),
                                        [&](const EffectorContact2D& record) { return record.contact == &contact; });
        // One record goes per listing, so an effector listed twice loses both of its records over
        // two turns. When the records were cleared earlier, nothing is found and nothing happens.
        if (found != records.end())
            records.erase(found);
    }
}

bool Effector2D::DecidesContact(const Collider2D& collider)
{
    const Effector2D* effector = Of(collider);
    return effector != nullptr && effector->m_UseColliderMask;
}

bool Effector2D::Accepts(const Collider2D& self, const Collider2D& other)
{
    // A collider not used by an effector accepts everything, so the other side's answer settles
    // the pair.
    if (!self.GetUsedByEffector())
        return true;
    const Effector2D* effector = Of(self);
    const b2Body* otherBody = other.GetBody();
    // A static body is refused here even when the mask holds its layer.
    if (effector == nullptr || otherBody == nullptr || otherBody->GetType() == b2_staticBody)
        return false;
    const uint32_t layer = other.GetGameObject().GetLayer();
    // The range is tested first because shifting a 32-bit value by 32 or more is undefined. Layer
    // 5 tests bit 0x20.
    return layer < 32 && (effector->m_ColliderMask.m_Bits & (1u << layer)) != 0;
}

bool Effector2D::ShouldCollide(const Collider2D& a, const Collider2D& b)
{
    return a.GetEnabled() && b.GetEnabled() && Accepts(a, b) && Accepts(b, a);
}

void Effector2D::GetOwnWorldManifold(const EffectorContact2D& record, b2WorldManifold& manifold)
{
    record.contact->GetWorldManifold(&manifold);
    // The library's normal points from fixture A to fixture B, so it is turned round when the
    // effector's collider is B.
    if (!record.ownIsA)
        manifold.normal = -manifold.normal;
}

// The box is that of one child, so a chain gives the centre of the single edge in contact, not of
// the whole strip.
b2Vec2 Effector2D::GetShapeCentre(const b2Fixture& fixture, int32_t childIndex)
{
    b2AABB box;
    fixture.GetShape()->ComputeAABB(&box, fixture.GetBody()->GetTransform(), childIndex);
    return box.GetCenter();
}

void Effector2D::ApplyDrag(b2Body& body, float drag, float angularDrag, float fixedDeltaTime)
{
    if (body.GetType() == b2_staticBody)
        return;
    if (drag > 0.0f)
    {
        // Dividing, rather than subtracting a share, shrinks the velocity without ever turning it
        // round, however large the drag: drag 5 over a 0.02 s step divides by 1.1, so a speed of
        // 11 becomes 10.
        const b2Vec2 velocity = (1.0f / (drag * fixedDeltaTime + 1.0f)) * body.GetLinearVelocity();
        body.SetLinearVelocity(velocity);
        // Only a body that still moves is woken, so drag does not keep a resting one from
        // sleeping.
        if (velocity.x != 0.0f || velocity.y != 0.0f)
            body.SetAwake(true);
    }
    if (angularDrag > 0.0f && !body.IsFixedRotation())
    {
        const float velocity = body.GetAngularVelocity() / (angularDrag * fixedDeltaTime + 1.0f);
        body.SetAngularVelocity(velocity);
        if (velocity != 0.0f)
            body.SetAwake(true);
    }
}
