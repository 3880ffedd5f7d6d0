// CollisionListener2D: one record per touching pair of colliders, from the
// library's contacts and from the kinematic sensor pass (both reach the
// fixture-pair core), kept across shape rebuilds, and after each step the
// records turned into the six 2D collision and trigger messages.
//
// The pairs live in an open-addressing table whose bucket order fixes the
// order of the reports. A report walks its own copy of the records, so
// script callbacks that deactivate colliders, remove bodies or rebuild
// shapes change the table (and the copy's states) but never the walk.
#pragma once

#include <box2d/b2_world_callbacks.h>

#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Runtime/Physics2D/Collision2D.h"

class b2Contact;
class Effector2D;
class b2Fixture;
struct b2Manifold;

class CollisionListener2D final : public b2ContactListener
{
public:
    static constexpr uint32_t kLeastBucketCount = 32;

    CollisionListener2D();
    ~CollisionListener2D() override = default;
    CollisionListener2D(const CollisionListener2D&) = delete;
    CollisionListener2D& operator=(const CollisionListener2D&) = delete;

    // The library's callbacks, adapters to the core.
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;

    // The core: a fixture pair began or ended touching.
    void BeginPair(const b2Fixture& fixtureA, const b2Fixture& fixtureB, bool enabled);
    void EndPair(const b2Fixture& fixtureA, const b2Fixture& fixtureB);

    // Keeps the contact disabled in every step until it ends (the library
    // enables every contact again before its pre-solve).
    void DisableUntilEnd(const b2Contact& contact);
    bool IsDisabledUntilEnd(const b2Contact& contact) const;

    // Sends the messages of every pair that entered, stayed or left since
    // the last report. With changeStops, a pair whose collider or body an
    // earlier callback changed sends nothing more.
    void ReportCollisions(bool changeStops);

    // Every live entry of the collider gets the state (suspended when its
    // shapes are rebuilt keeping contacts, else none); report records
    // naming it get none.
    void SetColliderState(const Collider2D& collider, int32_t state);
    // Erases the collider's entries at once.
    void RemoveCollider(const Collider2D& collider);
    // Erases the entries whose records name the body at once.
    void RemoveRigidbody(const Rigidbody2D& rigidbody);
    // The effector is going: no contact remembers it any more.
    void ForgetEffector(const Effector2D& effector);
    void Clear();

    // The pair's record; null without an entry.
    const Collision2D* FindRecord(const Collider2D& a, const Collider2D& b) const;
    // Whether the pair has an entry with a touching contact.
    bool AreTouching(const Collider2D& a, const Collider2D& b) const;
    uint32_t GetEntryCount() const { return m_LiveCount; }
    uint32_t GetBucketCount() const { return static_cast<uint32_t>(m_Buckets.size()); }

private:
    // The pair key: the colliders ordered by instance ID, with the IDs kept
    // so the table never reads a collider to rehash.
    struct Bucket
    {
        const Collider2D* first;
        const Collider2D* second;
        int32_t firstID;
        int32_t secondID;
        Collision2D record;
    };
    struct Key
    {
        const Collider2D* first;
        const Collider2D* second;
        int32_t firstID;
        int32_t secondID;
    };

    static Key KeyOf(const Collider2D& a, const Collider2D& b);
    static uint32_t Hash(int32_t firstID, int32_t secondID);
    static bool IsEmpty(const Bucket& bucket);
    static bool IsDeleted(const Bucket& bucket);
    static bool IsLive(const Bucket& bucket) { return !IsEmpty(bucket) && !IsDeleted(bucket); }

    Bucket* Find(const Key& key);
    // The entry of the fixtures' colliders; null without one.
    Bucket* FindPair(const b2Fixture& fixtureA, const b2Fixture& fixtureB);
    const Bucket* Find(const Key& key) const;
    // The entry of a key known to be absent, resizing first when the rule asks.
    Bucket& Insert(const Key& key);
    // The key's bucket along its probe, without the resize rule.
    Bucket& Place(const Key& key);
    void Erase(Bucket& bucket);
    void Rebuild(uint32_t bucketCount);
    // Report-list records naming the collider or body stop sending.
    void StopReportsOf(const void* object);

    std::vector<Bucket> m_Buckets;
    uint32_t m_LiveCount = 0;
    uint32_t m_DeletedCount = 0;
    std::vector<Collision2D> m_ReportList;
    std::unordered_set<const b2Contact*> m_DisabledUntilEnd;
    // Per touching contact, the effectors that took a record of it.
    std::unordered_map<const b2Contact*, std::vector<Effector2D*>> m_EffectorRecords;
    bool m_Reporting = false;
};
