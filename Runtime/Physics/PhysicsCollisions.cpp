// The physics manager's collision reports: each touching pair the kit
// reports becomes a record that "OnCollisionEnter", "OnCollisionExit" and
// "OnCollisionStay" carry, first to side A's body (or collider), then to
// side B's.
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"

namespace
{
// A static actor is no PxRigidDynamic, so the cast gives null and its velocity counts as zero.
Vector3f VelocityOf(const physx::PxRigidActor* actor)
{
    auto* body = const_cast<physx::PxRigidActor*>(actor)->is<physx::PxRigidDynamic>();
    return body != nullptr ? FromKitVector(body->getLinearVelocity()) : Vector3f(0.0f, 0.0f, 0.0f);
}

void SendToSide(const MessageDescriptor& message, Collision& collision, bool sideB)
{
    // Both sides receive the same Collision object, so the flag must be set anew before each send
    // to tell the receiver which side it is on.
    collision.swap = sideB;
    Object* recipient = sideB ? (collision.rigidbodyB != nullptr ? collision.rigidbodyB : collision.colliderB)
                              : (collision.rigidbodyA != nullptr ? collision.rigidbodyA : collision.colliderA);
    if (recipient == nullptr)
        return;
    MessageData data;
    data.type = kMessageCollisionParameter;
    // The message carries the address only, so the record must stay alive until the send returns.
    data.value = reinterpret_cast<uintptr_t>(&collision);
    static_cast<Moxel::Component*>(recipient)->SendMessageAny(message, data);
}
}  // namespace

// The kit calls this while results are being fetched, when its scene must not be changed. So the
// contacts are only copied into records here, and SendCollisionReports runs the handlers later.
void PhysicsManager::onContact(const physx::PxContactPairHeader& header, const physx::PxContactPair* pairs,
                               physx::PxU32 count)
{
    if (header.actors[0] == nullptr || header.actors[1] == nullptr)
        return;
    for (physx::PxU32 i = 0; i < count; ++i)
    {
        const physx::PxContactPair& pair = pairs[i];
        auto record = std::make_unique<CollisionRecord>();
        record->events = pair.events;
        Collision& collision = record->collision;
        // The actor's userData may be null, as for a collider without a rigid body; SendToSide
        // then falls back to the collider.
        collision.rigidbodyA = static_cast<Rigidbody*>(header.actors[0]->userData);
        collision.rigidbodyB = static_cast<Rigidbody*>(header.actors[1]->userData);
        collision.colliderA = static_cast<Collider*>(pair.shapes[0]->userData);
        collision.colliderB = static_cast<Collider*>(pair.shapes[1]->userData);
        // Side A's velocity minus side B's: A at (3, 0, 0) and B at (-1, 0, 0) give (4, 0, 0). It
        // is not turned round for side B.
        collision.relativeVelocity = VelocityOf(header.actors[0]) - VelocityOf(header.actors[1]);
        // The points are copied because the kit's pair data is valid only during the callback.
        for (physx::PxU32 p = 0; p < pair.pointCount; ++p)
            collision.contacts.push_back(CollisionContactReport{collision.colliderA, collision.colliderB,
                                                                FromKitVector(pair.points[p].position),
                                                                FromKitVector(pair.points[p].normal)});
        collision.contactCount = static_cast<int32_t>(pair.pointCount);
        m_CollisionRecords.push_back(std::move(record));
    }
}

void PhysicsManager::SendCollisionReports()
{
    std::vector<std::unique_ptr<CollisionRecord>> records;
    // Swapping empties the member list first, so records added while handlers run wait for the
    // next call and do not disturb the loop.
    records.swap(m_CollisionRecords);
    const struct
    {
        physx::PxPairFlags event;
        const MessageDescriptor& message;
    } kMessages[] = {{physx::PxPairFlag::eNOTIFY_TOUCH_FOUND, kOnCollisionEnter},
                     {physx::PxPairFlag::eNOTIFY_TOUCH_LOST, kOnCollisionExit},
                     {physx::PxPairFlag::eNOTIFY_TOUCH_PERSISTS, kOnCollisionStay}};
    // One record may carry several flags. With found and lost both set, the two sides hear enter
    // first and then exit, following the table's order.
    for (const std::unique_ptr<CollisionRecord>& record : records)
        for (const auto& entry : kMessages)
            if (record->events & entry.event)
            {
                SendToSide(entry.message, record->collision, false);
                SendToSide(entry.message, record->collision, true);
            }
}
