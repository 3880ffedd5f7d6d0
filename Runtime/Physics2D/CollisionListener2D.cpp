// The pair table (open addressing with a quadratic-step probe, shrunk after
// deletions and grown before insertions), the state changes that begin,
// end and pre-solve make, and the report with its receiver and stop rules.
#include "Runtime/Physics2D/CollisionListener2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cstdint>

#include "Runtime/Core/Assert.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/ContactFilter2D.h"
#include "Runtime/Physics2D/Effector2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"

namespace
{
// The reserved keys of empty and deleted buckets.
const Collider2D* const kEmptyKey = nullptr;
// The deleted key is the highest address, which no collider can occupy. Both reserved keys are
// only compared, never followed.
const Collider2D* const kDeletedKey = reinterpret_cast<const Collider2D*>(UINTPTR_MAX);
// Live entries stay below half of the buckets; deletions that bring them
// below a fifth shrink the table.
constexpr uint32_t kGrowDivisor = 2;
constexpr uint32_t kShrinkDivisor = 5;

bool IsActiveAndEnabled(const Collider2D& collider)
{
    const Moxel::GameObject* gameObject = collider.GetGameObjectPtr();
    return gameObject != nullptr && gameObject->IsActive() && collider.GetEnabled();
}

// The velocity of the body's material point at p.
b2Vec2 PointVelocity(const b2Body& body, const b2Vec2& p)
{
    // The body's linear velocity is that of its centre of mass, so the spin adds a part
    // perpendicular to the offset from there. At 2 radians per second, a point at offset (1, 0)
    // gains (0, 2).
    return body.GetLinearVelocity() + b2Cross(body.GetAngularVelocity(), p - body.GetWorldCenter());
}

// The collider takes its own messages unless its rigid body sits on the
// same game object, which receives them already.
bool TakesPartAsReceiver(const Collider2D* collider, const Rigidbody2D* rigidbody)
{
    return collider != nullptr &&
           (rigidbody == nullptr || rigidbody->GetGameObjectPtr() != collider->GetGameObjectPtr());
}

// The two pending states give Enter and Exit, and everything else gives Stay. The record passed
// must therefore still hold the state it had before the report moved the table's entry on.
const MessageDescriptor& MessageFor(const Collision2D& record)
{
    switch (record.state)
    {
        case Collision2D::kStateEnterPending:
            return record.trigger ? kOnTriggerEnter2D : kOnCollisionEnter2D;
        case Collision2D::kStateExitPending:
            return record.trigger ? kOnTriggerExit2D : kOnCollisionExit2D;
        default:
            return record.trigger ? kOnTriggerStay2D : kOnCollisionStay2D;
    }
}
}  // namespace

// Find and Place mask with the bucket count less one, so the table must have its buckets before
// the first lookup.
CollisionListener2D::CollisionListener2D() { Clear(); }

// Mixes both IDs in unsigned arithmetic, where overflow wraps by definition. The result depends on
// which ID comes first, so callers pass the ordered pair from KeyOf. It also decides bucket order,
// and with that the order of reports.
uint32_t CollisionListener2D::Hash(int32_t firstID, int32_t secondID)
{
    uint32_t h = static_cast<uint32_t>(firstID) * 4097u + 0x7ED55D16u;
    h = h ^ (h >> 19) ^ 0xC761C23Cu ^ static_cast<uint32_t>(secondID);
    h = h * 33u + 0x165667B1u;
    h = (h + 0xD3A2646Cu) ^ (h << 9);
    return h;
}

// Ordering by instance ID gives (a, b) and (b, a) one key. Colliders with IDs 12 and -7 yield -7
// first either way, and each pointer moves with its ID.
CollisionListener2D::Key CollisionListener2D::KeyOf(const Collider2D& a, const Collider2D& b)
{
    const int32_t idA = a.GetInstanceID();
    const int32_t idB = b.GetInstanceID();
    return idA < idB ? Key{&a, &b, idA, idB} : Key{&b, &a, idB, idA};
}

bool CollisionListener2D::IsEmpty(const Bucket& bucket) { return bucket.first == kEmptyKey; }

bool CollisionListener2D::IsDeleted(const Bucket& bucket) { return bucket.first == kDeletedKey; }

// Steps of 1, 2, 3 and so on reach every bucket because the count is a power of two. From index 30
// of 32 the probe visits 30, 31, 1, 4, 8. A deleted bucket does not end the search, since the key
// may have been placed beyond it; an empty one does.
const CollisionListener2D::Bucket* CollisionListener2D::Find(const Key& key) const
{
    const uint32_t mask = GetBucketCount() - 1;
    uint32_t index = Hash(key.firstID, key.secondID) & mask;
    for (uint32_t step = 1; step <= mask + 1; ++step)
    {
        const Bucket& bucket = m_Buckets[index];
        if (IsEmpty(bucket))
            return nullptr;
        if (bucket.first == key.first && bucket.second == key.second)
            return &bucket;
        index = (index + step) & mask;
    }
    return nullptr;
}

CollisionListener2D::Bucket* CollisionListener2D::Find(const Key& key)
{
    return const_cast<Bucket*>(static_cast<const CollisionListener2D*>(this)->Find(key));
}

// Moves every live entry into fresh buckets and drops the deleted marks on the way. The counts
// restart at zero because Place counts each entry again. Bucket pointers and references taken
// earlier are invalid afterwards.
void CollisionListener2D::Rebuild(uint32_t bucketCount)
{
    std::vector<Bucket> old;
    old.swap(m_Buckets);
    m_Buckets.assign(bucketCount, Bucket{kEmptyKey, kEmptyKey, 0, 0, Collision2D{}});
    m_LiveCount = 0;
    m_DeletedCount = 0;
    for (const Bucket& bucket : old)
    {
        if (IsLive(bucket))
            Place(Key{bucket.first, bucket.second, bucket.firstID, bucket.secondID}).record = bucket.record;
    }
}

// May rebuild the table, so a Bucket pointer held from before must not be used after it. The
// reference returned holds until the next rebuild or Clear.
CollisionListener2D::Bucket& CollisionListener2D::Insert(const Key& key)
{
    MOXEL_ASSERT(Find(key) == nullptr);
    // Shrinking is tested against the halved size: with 64 buckets, 6 live entries give 30 < 32
    // and the table halves, while 7 give 35 and it stays.
    uint32_t bucketCount = GetBucketCount();
    // Halving while the live entries stay below a fifth of the halved count.
    while (bucketCount > kLeastBucketCount && m_LiveCount * kShrinkDivisor < bucketCount / 2)
        bucketCount /= 2;
    // With 32 buckets and 15 live entries, (15 + 1) * 2 reaches 32 and the count doubles to 64.
    // With 8 live and 7 deleted the size stays at 32, but the test below still rebuilds to clear
    // the marks.
    while ((m_LiveCount + 1) * kGrowDivisor >= bucketCount)
        bucketCount *= 2;
    // Deleted marks count against the load too, so that a probe always
    // meets an empty bucket.
    if (bucketCount != GetBucketCount() || (m_LiveCount + m_DeletedCount + 1) * kGrowDivisor >= bucketCount)
        Rebuild(bucketCount);
    return Place(key);
}

CollisionListener2D::Bucket& CollisionListener2D::Place(const Key& key)
{
    const uint32_t mask = GetBucketCount() - 1;
    uint32_t index = Hash(key.firstID, key.secondID) & mask;
    // The loop has no bound of its own: it relies on Insert and Rebuild leaving at least one
    // bucket that is not live.
    for (uint32_t step = 1;; ++step)
    {
        Bucket& bucket = m_Buckets[index];
        if (!IsLive(bucket))
        {
            // Reusing a deleted bucket turns its mark back into a live entry, so the deleted count
            // must fall or the load test in Insert would count it twice.
            if (IsDeleted(bucket))
                --m_DeletedCount;
            bucket = Bucket{key.first, key.second, key.firstID, key.secondID, Collision2D{}};
            ++m_LiveCount;
            return bucket;
        }
        index = (index + step) & mask;
    }
}

// Marks the bucket deleted instead of empty, so that probes for keys placed further along still
// pass through it. Nothing moves, which lets loops over the buckets erase as they go.
void CollisionListener2D::Erase(Bucket& bucket)
{
    MOXEL_ASSERT(IsLive(bucket));
    bucket.first = bucket.second = kDeletedKey;
    bucket.record = Collision2D{};
    --m_LiveCount;
    ++m_DeletedCount;
}

void CollisionListener2D::Clear()
{
    m_Buckets.assign(kLeastBucketCount, Bucket{kEmptyKey, kEmptyKey, 0, 0, Collision2D{}});
    m_LiveCount = 0;
    m_DeletedCount = 0;
    m_DisabledUntilEnd.clear();
    // The world's contacts are gone without an end: so are their records.
    for (auto& [contact, effectors] : m_EffectorRecords)
    {
        for (Effector2D* effector : effectors)
            effector->ForgetRecords();
    }
    m_EffectorRecords.clear();
    // A callback may call Clear in the middle of a report. The list keeps its size, because
    // ReportCollisions is still indexing it and messages carry addresses into it; only the states
    // change.
    for (Collision2D& record : m_ReportList)
        record.state = Collision2D::kStateNone;
}

void CollisionListener2D::ForgetEffector(const Effector2D& effector)
{
    // Contacts keep their entry even when its list becomes empty; EndContact removes the entry
    // later.
    for (auto& [contact, effectors] : m_EffectorRecords)
        effectors.erase(std::remove(effectors.begin(), effectors.end(), &effector), effectors.end());
}

// The pointer leads into the table, so a later insertion or Clear can invalidate it. The arguments
// may come in either order, but the record's own A and B need not follow them.
const Collision2D* CollisionListener2D::FindRecord(const Collider2D& a, const Collider2D& b) const
{
    const Bucket* bucket = Find(KeyOf(a, b));
    return bucket != nullptr ? &bucket->record : nullptr;
}

bool CollisionListener2D::AreTouching(const Collider2D& a, const Collider2D& b) const
{
    const Collision2D* record = FindRecord(a, b);
    return record != nullptr && record->contactCount > 0;
}

void CollisionListener2D::BeginContact(b2Contact* contact)
{
    // The effectors first: a platform may disable the contact for its life.
    std::vector<Effector2D*> recorded;
    Effector2D::ContactBegin(*contact, recorded);
    if (!recorded.empty())
        m_EffectorRecords[contact] = std::move(recorded);
    // The enabled flag is read after the effectors have run, so the record starts with their
    // decision.
    BeginPair(*contact->GetFixtureA(), *contact->GetFixtureB(), contact->IsEnabled());
}

void CollisionListener2D::EndContact(b2Contact* contact)
{
    if (const auto found = m_EffectorRecords.find(contact); found != m_EffectorRecords.end())
    {
        Effector2D::ContactEnd(*contact, found->second);
        m_EffectorRecords.erase(found);
    }
    // The set is keyed by address, and the library can reuse a contact's memory. An entry left
    // behind would disable an unrelated later contact.
    m_DisabledUntilEnd.erase(contact);
    contact->SetEnabled(true);
    EndPair(*contact->GetFixtureA(), *contact->GetFixtureB());
}

// Either counts one more contact on a pair already touching or starts the record afresh. Fixtures
// without a collider are ignored.
void CollisionListener2D::BeginPair(const b2Fixture& fixtureA, const b2Fixture& fixtureB, bool enabled)
{
    Collider2D* colliderA = GetFixtureCollider(fixtureA);
    Collider2D* colliderB = GetFixtureCollider(fixtureB);
    if (colliderA == nullptr || colliderB == nullptr)
        return;
    const Key key = KeyOf(*colliderA, *colliderB);
    Bucket* bucket = Find(key);
    bool resuming = false;
    if (bucket != nullptr)
    {
        Collision2D& existing = bucket->record;
        existing.enabled = enabled;
        // Two polygon pieces touching the same collider take the count from 1 to 2 but remain one
        // pair; EndPair then has to be called twice before the pair ends.
        if (existing.state == Collision2D::kStateEnterPending || existing.state == Collision2D::kStateStaying)
        {
            ++existing.contactCount;
            return;
        }
        // A reported pair that ended in this step begins again before any
        // report: it stays, and sends neither its Exit nor a second Enter.
        resuming = existing.state == Collision2D::kStateSuspended ||
                   (existing.state == Collision2D::kStateExitPending && existing.reported);
    }
    else
        bucket = &Insert(key);
    Collision2D& record = bucket->record;
    // Read before the record is overwritten below. A resumed pair keeps its reported mark, so that
    // EndPair later queues an Exit instead of erasing the entry.
    const bool reported = resuming && record.reported;
    record = Collision2D{};
    record.rigidbodyA = colliderA->GetRigidbody();
    record.rigidbodyB = colliderB->GetRigidbody();
    record.colliderA = colliderA;
    record.colliderB = colliderB;
    // One sensor fixture is enough to make the whole pair a trigger, which selects the trigger
    // messages and their plain collider parameter.
    record.trigger = fixtureA.IsSensor() || fixtureB.IsSensor();
    record.reported = reported;
    record.enabled = enabled;
    record.contactCount = 1;
    record.state = resuming ? Collision2D::kStateStaying : Collision2D::kStateEnterPending;
}

CollisionListener2D::Bucket* CollisionListener2D::FindPair(const b2Fixture& fixtureA, const b2Fixture& fixtureB)
{
    const Collider2D* colliderA = GetFixtureCollider(fixtureA);
    const Collider2D* colliderB = GetFixtureCollider(fixtureB);
    return colliderA != nullptr && colliderB != nullptr ? Find(KeyOf(*colliderA, *colliderB)) : nullptr;
}

// Only the last contact of a pair changes its state. A missing entry is normal here, for instance
// after RemoveCollider has already erased it.
void CollisionListener2D::EndPair(const b2Fixture& fixtureA, const b2Fixture& fixtureB)
{
    Bucket* bucket = FindPair(fixtureA, fixtureB);
    if (bucket == nullptr)
        return;
    Collision2D& record = bucket->record;
    if (--record.contactCount > 0)
        return;
    // A collider that is inactive or disabled by now gets no Exit: the next report erases the
    // record silently.
    if (!IsActiveAndEnabled(*GetFixtureCollider(fixtureA)) || !IsActiveAndEnabled(*GetFixtureCollider(fixtureB)))
    {
        record.state = Collision2D::kStateNone;
        return;
    }
    // A suspended record stays suspended at zero contacts. BeginPair then resumes it if the
    // rebuilt shapes touch again, otherwise the next report sends its Exit.
    if (record.state == Collision2D::kStateNone || record.state == Collision2D::kStateSuspended)
        return;
    if (record.reported)
        record.state = Collision2D::kStateExitPending;
    else
        Erase(*bucket);  // began and ended between two reports: nothing to say
}

void CollisionListener2D::PreSolve(b2Contact* contact, const b2Manifold*)
{
    Effector2D::ContactPreSolve(*contact);
    // Done after the effectors' call, so that a contact disabled until its end stays disabled
    // whatever they set for this step.
    if (IsDisabledUntilEnd(*contact))
        contact->SetEnabled(false);
    const b2Fixture& fixtureA = *contact->GetFixtureA();
    const b2Fixture& fixtureB = *contact->GetFixtureB();
    Bucket* bucket = FindPair(fixtureA, fixtureB);
    if (bucket == nullptr)
        return;
    Collision2D& record = bucket->record;
    record.enabled = contact->IsEnabled();
    // A dropped or ended pair keeps the geometry of its last touch, which is what its Exit message
    // shows.
    if (record.state != Collision2D::kStateEnterPending && record.state != Collision2D::kStateStaying &&
        record.state != Collision2D::kStateSuspended)
        return;
    b2WorldManifold manifold;
    contact->GetWorldManifold(&manifold);
    record.pointCount = contact->GetManifold()->pointCount;
    // Another contact of the pair may list the colliders the other way
    // round; the record keeps its own A and B.
    const float towardsB = GetFixtureCollider(fixtureA) == record.colliderA ? 1.0f : -1.0f;
    record.normal = Vector2f(towardsB * manifold.normal.x, towardsB * manifold.normal.y);
    for (int i = 0; i < Collision2D::kMaxPoints; ++i)
    {
        record.points[i] = Vector2f(manifold.points[i].x, manifold.points[i].y);
        record.separations[i] = manifold.separations[i];
    }
    const b2Vec2& at = manifold.points[0];
    // If the contact lists the record's B first, the difference comes out as A less B. With A at
    // rest and B moving at (3, 0) that is (-3, 0), and towardsB of -1 restores (3, 0).
    const b2Vec2 relative = PointVelocity(*fixtureB.GetBody(), at) - PointVelocity(*fixtureA.GetBody(), at);
    record.relativeVelocity = Vector2f(towardsB * relative.x, towardsB * relative.y);
}

void CollisionListener2D::DisableUntilEnd(const b2Contact& contact) { m_DisabledUntilEnd.insert(&contact); }

bool CollisionListener2D::IsDisabledUntilEnd(const b2Contact& contact) const
{
    return m_DisabledUntilEnd.count(&contact) != 0;
}

// Compares addresses only and never follows the object. Between reports the list is empty and this
// does nothing.
void CollisionListener2D::StopReportsOf(const void* object)
{
    for (Collision2D& record : m_ReportList)
    {
        if (record.colliderA == object || record.colliderB == object || record.rigidbodyA == object ||
            record.rigidbodyB == object)
            record.state = Collision2D::kStateNone;
    }
}

void CollisionListener2D::SetColliderState(const Collider2D& collider, int32_t state)
{
    for (Bucket& bucket : m_Buckets)
    {
        // Entries already dropped are left alone, so suspending a collider cannot bring them back.
        // The contact count is kept, since the contacts' own ends still have to count it down.
        if (IsLive(bucket) && (bucket.first == &collider || bucket.second == &collider) &&
            bucket.record.state != Collision2D::kStateNone)
            bucket.record.state = state;
    }
    StopReportsOf(&collider);
}

// The entries go without an Exit message, and an EndContact that arrives later finds no pair and
// returns.
void CollisionListener2D::RemoveCollider(const Collider2D& collider)
{
    for (Bucket& bucket : m_Buckets)
    {
        if (IsLive(bucket) && (bucket.first == &collider || bucket.second == &collider))
            Erase(bucket);
    }
    StopReportsOf(&collider);
}

// The key holds only colliders, so the bodies are matched through the records, as they were when
// the pair began.
void CollisionListener2D::RemoveRigidbody(const Rigidbody2D& rigidbody)
{
    for (Bucket& bucket : m_Buckets)
    {
        if (IsLive(bucket) && (bucket.record.rigidbodyA == &rigidbody || bucket.record.rigidbodyB == &rigidbody))
            Erase(bucket);
    }
    StopReportsOf(&rigidbody);
}

// Works in two passes: the first copies the records to send into the report list and moves the
// table on, the second sends. Callbacks run only in the second, when the bucket loop is over.
void CollisionListener2D::ReportCollisions(bool changeStops)
{
    // A callback that steps the world again reports nothing of its own.
    if (m_Reporting)
        return;
    m_Reporting = true;
    MOXEL_ASSERT(m_ReportList.empty());
    for (Bucket& bucket : m_Buckets)
    {
        if (!IsLive(bucket))
            continue;
        Collision2D& record = bucket.record;
        switch (record.state)
        {
            case Collision2D::kStateNone:
                Erase(bucket);
                break;
            case Collision2D::kStateEnterPending:
            case Collision2D::kStateStaying: {
                record.reported = true;
                // A resting pair sends no Stay while both bodies sleep, though it stays in the
                // table. A collider on the ground body has a null body here, so such a pair keeps
                // sending Stay.
                const bool bothAsleep = record.state == Collision2D::kStateStaying && record.rigidbodyA != nullptr &&
                                        record.rigidbodyB != nullptr && record.rigidbodyA->IsSleeping() &&
                                        record.rigidbodyB->IsSleeping();
                if (!bothAsleep)
                    m_ReportList.push_back(record);
                // Set after the copy was pushed: the list still says Enter while the table already
                // says Staying for the next step.
                record.state = Collision2D::kStateStaying;
                break;
            }
            case Collision2D::kStateSuspended:
                // Still suspended at report time means no contact resumed the pair, so it has
                // ended. The state changes before the copy so that MessageFor picks Exit.
                record.state = Collision2D::kStateExitPending;
                m_ReportList.push_back(record);
                Erase(bucket);
                break;
            case Collision2D::kStateExitPending:
                m_ReportList.push_back(record);
                Erase(bucket);
                break;
            default:
                MOXEL_ASSERT_MSG(false, "a 2D collision record in an unknown state");
                break;
        }
    }

    // Indices, not references: the records' states change under the sends.
    for (size_t i = 0; i < m_ReportList.size(); ++i)
    {
        // The copy fixes the message and the receivers for this pair, even if a callback changes
        // the list's record in between.
        const Collision2D copy = m_ReportList[i];
        const MessageDescriptor& message = MessageFor(copy);
        // A's side first: its body (sent whatever the stop rule says), then
        // the collider when it receives on its own; then B's side.
        struct Receiver
        {
            Moxel::Component* component;
            bool sideA;
        };
        const Receiver receivers[] = {
            {copy.rigidbodyA, true},
            {TakesPartAsReceiver(copy.colliderA, copy.rigidbodyA) ? copy.colliderA : nullptr, true},
            {copy.rigidbodyB, false},
            {TakesPartAsReceiver(copy.colliderB, copy.rigidbodyB) ? copy.colliderB : nullptr, false},
        };
        for (const Receiver& receiver : receivers)
        {
            if (receiver.component == nullptr)
                continue;
            // Read again from the list for each receiver, because the previous send may have
            // stopped this pair through StopReportsOf.
            const int32_t state = m_ReportList[i].state;
            if (&receiver != &receivers[0] && changeStops &&
                (state == Collision2D::kStateNone || state == Collision2D::kStateSuspended))
                break;
            MessageData data;
            if (copy.trigger)
                data = MessageData::ForObject(receiver.sideA ? copy.colliderB : copy.colliderA, Collider2D::kClassID);
            else
            {
                // Set anew before each send, since both sides get the address of the same record.
                // The list does not grow while sending, as a nested report returns at once, so the
                // address holds throughout the call.
                m_ReportList[i].flip = receiver.sideA;
                data.type = kMessageCollision2DParameter;
                data.value = reinterpret_cast<uintptr_t>(&m_ReportList[i]);
            }
            receiver.component->SendMessageAny(message, data);
        }
    }
    m_ReportList.clear();
    m_ReportList.shrink_to_fit();
    m_Reporting = false;
}
