// Effector2D: the base of the behaviours that change how the colliders on
// their game object treat what touches them. A collider marked as used by
// an effector hands its contacts to the effector on its game object (the
// last one added): the effector keeps a record per touching contact, takes
// part in the contact filter through its collider mask, and acts in the
// contact's begin (platform and surface rules) or once per fixed step on
// its records (area, point and surface forces).
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Numerics/BitField.h"
#include "Runtime/Objects/Behaviour.h"

#include <box2d/b2_math.h>

class b2Body;
class b2Contact;
class b2Fixture;
struct b2WorldManifold;
class Collider2D;

// One touching contact of an effector's collider, seen from its side.
struct EffectorContact2D
{
    b2Body* ownBody;
    Collider2D* ownCollider;
    b2Fixture* ownFixture;
    int32_t ownChildIndex;
    b2Body* otherBody;
    Collider2D* otherCollider;
    b2Fixture* otherFixture;
    int32_t otherChildIndex;
    b2Contact* contact;
    bool ownIsA;
};

class Effector2D : public Behaviour
{
    DECLARE_OBJECT_CLASS(Effector2D, Behaviour, 248, true)
public:
    static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

    Effector2D(MemLabelIdentifier label, ObjectCreationMode mode) : Behaviour(label, mode) {}

    void AwakeFromLoad(int awakeMode) override;
    void Reset() override;
    void CleanupBeforeDestroy() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // The listener's hooks. Begin hands the contact to the effectors of its
    // colliders and lists those that took a record in `recorded`; end
    // removes the contact's record from exactly those, so an effector
    // replaced or unlinked meanwhile keeps nothing of it.
    static void ContactBegin(b2Contact& contact, std::vector<Effector2D*>& recorded);
    static void ContactPreSolve(b2Contact& contact);
    static void ContactEnd(const b2Contact& contact, const std::vector<Effector2D*>& recorded);
    // Whether a collider's effector decides its contacts in place of the
    // layer matrix: it is used by an effector that uses its mask.
    static bool DecidesContact(const Collider2D& collider);
    // Both colliders enabled and each accepting the other through its mask.
    static bool ShouldCollide(const Collider2D& a, const Collider2D& b);
    // The effector a collider hands its contacts to; null when it is not
    // used by one or its game object has none.
    static Effector2D* Of(const Collider2D& collider);

    // Once per fixed step while there are records.
    virtual void ApplyForces(float fixedDeltaTime) { (void)fixedDeltaTime; }
    // Whether records are kept (and the effector stepped by the manager).
    virtual bool RecordsContacts() const { return true; }
    // The filter looks at the contacts of its colliders again.
    void RefreshColliders();

    bool HasRecords() const { return !m_Records.empty(); }
    const std::vector<EffectorContact2D>& GetRecords() const { return m_Records; }
    // The world went: the records' contacts are gone with it.
    void ForgetRecords() { m_Records.clear(); }

    bool GetUseColliderMask() const { return m_UseColliderMask; }
    void SetUseColliderMask(bool use);
    uint32_t GetColliderMask() const { return m_ColliderMask.m_Bits; }
    void SetColliderMask(uint32_t mask);

protected:
    virtual void OnContactBegin(EffectorContact2D& record) { (void)record; }
    virtual void OnContactPreSolve(EffectorContact2D& record) { (void)record; }
    // The contact's world manifold with the normal pointing from the
    // effector's collider towards the other body.
    static void GetOwnWorldManifold(const EffectorContact2D& record, b2WorldManifold& manifold);
    // The centre of the shape's (child's) bounding box in the world.
    static b2Vec2 GetShapeCentre(const b2Fixture& fixture, int32_t childIndex);
    // The drags of the area and point effectors on the other body.
    static void ApplyDrag(b2Body& body, float drag, float angularDrag, float fixedDeltaTime);

private:
    static EffectorContact2D MakeRecord(b2Contact& contact, bool ownIsA);
    static bool Accepts(const Collider2D& self, const Collider2D& other);

    bool m_UseColliderMask = true;
    BitField m_ColliderMask{kAllLayers};
    std::vector<EffectorContact2D> m_Records;
};
