// The touching pairs of colliders, counted per fixture pair.
#include "Runtime/Physics2D/CollisionListener2D.h"

#include <box2d/box2d.h>

#include "Runtime/Physics2D/ContactFilter2D.h"

CollisionListener2D::PairKey CollisionListener2D::KeyOf(const Collider2D* a, const Collider2D* b)
{
    return a < b ? PairKey(a, b) : PairKey(b, a);
}

void CollisionListener2D::BeginContact(b2Contact* contact)
{
    BeginPair(*contact->GetFixtureA(), *contact->GetFixtureB());
}

void CollisionListener2D::EndContact(b2Contact* contact) { EndPair(*contact->GetFixtureA(), *contact->GetFixtureB()); }

void CollisionListener2D::BeginPair(const b2Fixture& fixtureA, const b2Fixture& fixtureB)
{
    const Collider2D* a = GetFixtureCollider(fixtureA);
    const Collider2D* b = GetFixtureCollider(fixtureB);
    if (a == nullptr || b == nullptr)
        return;
    PairRecord& record = m_Pairs[KeyOf(a, b)];
    ++record.touching;
    ++record.begins;
}

void CollisionListener2D::EndPair(const b2Fixture& fixtureA, const b2Fixture& fixtureB)
{
    const Collider2D* a = GetFixtureCollider(fixtureA);
    const Collider2D* b = GetFixtureCollider(fixtureB);
    if (a == nullptr || b == nullptr)
        return;
    auto found = m_Pairs.find(KeyOf(a, b));
    if (found == m_Pairs.end() || found->second.touching == 0)
        return;
    --found->second.touching;
    ++found->second.ends;
}

const CollisionListener2D::PairRecord* CollisionListener2D::Find(const Collider2D& a, const Collider2D& b) const
{
    auto found = m_Pairs.find(KeyOf(&a, &b));
    return found != m_Pairs.end() ? &found->second : nullptr;
}

bool CollisionListener2D::AreTouching(const Collider2D& a, const Collider2D& b) const
{
    const PairRecord* record = Find(a, b);
    return record != nullptr && record->touching > 0;
}

int CollisionListener2D::GetBeginCount(const Collider2D& a, const Collider2D& b) const
{
    const PairRecord* record = Find(a, b);
    return record != nullptr ? record->begins : 0;
}

int CollisionListener2D::GetEndCount(const Collider2D& a, const Collider2D& b) const
{
    const PairRecord* record = Find(a, b);
    return record != nullptr ? record->ends : 0;
}

void CollisionListener2D::RemoveCollider(const Collider2D& collider)
{
    for (auto it = m_Pairs.begin(); it != m_Pairs.end();)
    {
        if (it->first.first == &collider || it->first.second == &collider)
            it = m_Pairs.erase(it);
        else
            ++it;
    }
}
