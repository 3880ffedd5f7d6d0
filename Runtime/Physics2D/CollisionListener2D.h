// CollisionListener2D: keeps which collider pairs touch, from the library's
// begin and end of contact and from the kinematic sensor pass. Its core takes
// fixture pairs; the library's listener callbacks are adapters to it.
#pragma once

#include <box2d/b2_world_callbacks.h>

#include <map>
#include <utility>

class Collider2D;

class CollisionListener2D final : public b2ContactListener
{
public:
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;

    void BeginPair(const b2Fixture& fixtureA, const b2Fixture& fixtureB);
    void EndPair(const b2Fixture& fixtureA, const b2Fixture& fixtureB);

    // Whether any fixture of one touches a fixture of the other.
    bool AreTouching(const Collider2D& a, const Collider2D& b) const;
    // How often pairs of the two colliders began touching, ever.
    int GetBeginCount(const Collider2D& a, const Collider2D& b) const;
    int GetEndCount(const Collider2D& a, const Collider2D& b) const;

    // Forgets every pair of the collider.
    void RemoveCollider(const Collider2D& collider);
    void Clear() { m_Pairs.clear(); }

private:
    struct PairRecord
    {
        int touching = 0;
        int begins = 0;
        int ends = 0;
    };
    using PairKey = std::pair<const Collider2D*, const Collider2D*>;
    static PairKey KeyOf(const Collider2D* a, const Collider2D* b);
    const PairRecord* Find(const Collider2D& a, const Collider2D& b) const;

    std::map<PairKey, PairRecord> m_Pairs;
};
