// The physics manager's trigger reports: the kit's found and lost pairs
// become "OnTriggerEnter" and "OnTriggerExit", and pairs whose game
// objects handle "OnTriggerStay" get it after every step.
#include "Runtime/Core/Assert.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"

namespace
{
// Turns the kit's trigger pairs into enter, stay and exit messages. onTrigger only queues events,
// and SendTriggerReports later sends them and then walks the stay pairs. Touching pairs live in
// two maps keyed by their shapes: those in m_TriggerStayPairs get a stay message on each walk,
// while m_TriggerQuietPairs remembers pairs without a stay handler until PromoteTriggerPairs
// copies them over. The Forget methods drop entries that point at a collider or body.
bool WantsStays(const Collider& collider)
{
    const Moxel::GameObject* gameObject = collider.GetGameObjectPtr();
    return gameObject != nullptr && (gameObject->GetSupportedMessages() & PhysicsManager::kTriggerStayInterest) != 0;
}

template <class Entry> bool Involves(const Entry& entry, const Collider& collider)
{
    return entry.second.trigger == &collider || entry.second.other == &collider;
}

void SendTo(Moxel::Component& recipient, const MessageDescriptor& message, Collider& argument)
{
    MessageData data = MessageData::ForObject(&argument, Collider::kClassID);
    recipient.SendMessageAny(message, data);
}
}  // namespace

// The kit does not allow scene changes from within its callbacks, so no handler is run here.
void PhysicsManager::onTrigger(physx::PxTriggerPair* pairs, physx::PxU32 count)
{
    for (physx::PxU32 i = 0; i < count; ++i)
    {
        auto* trigger = static_cast<Collider*>(pairs[i].triggerShape->userData);
        auto* other = static_cast<Collider*>(pairs[i].otherShape->userData);
        if (trigger != nullptr && other != nullptr)
            m_TriggerEvents.push_back(TriggerEvent{pairs[i].status, trigger, other});
    }
}

// Each side is told of the other's collider. Say a trigger T without a body touches a plain
// collider C whose Rigidbody B sits on a parent game object: T receives C, B receives T, and C
// gets no message of its own because it is not a trigger.
void PhysicsManager::SendTriggerMessage(const MessageDescriptor& message, Collider& trigger, Collider& other)
{
    SendTo(trigger, message, other);
    Rigidbody* otherBody = other.GetRigidbody();
    Moxel::Component& otherRecipient = otherBody != nullptr ? static_cast<Moxel::Component&>(*otherBody) : other;
    SendTo(otherRecipient, message, trigger);
    if (otherRecipient.GetGameObjectPtr() != other.GetGameObjectPtr() && other.GetIsTrigger())
        SendTo(other, message, trigger);
    Rigidbody* triggerBody = trigger.GetRigidbody();
    if (triggerBody != nullptr && triggerBody->GetGameObjectPtr() != trigger.GetGameObjectPtr())
        SendTo(*triggerBody, message, other);
}

void PhysicsManager::SendTriggerReports()
{
    std::vector<TriggerEvent> events;
    // Events queued while handlers run land in the emptied member and wait for the next call.
    events.swap(m_TriggerEvents);
    for (const TriggerEvent& event : events)
    {
        if (event.trigger->GetShape() == nullptr || event.other->GetShape() == nullptr)
            continue;
        const TriggerPairKey key(event.trigger->GetShape(), event.other->GetShape());
        if (event.status == physx::PxPairFlag::eNOTIFY_TOUCH_LOST)
        {
            // The key is erased from both maps, since a promoted pair sits in both.
            m_TriggerStayPairs.erase(key);
            m_TriggerQuietPairs.erase(key);
            SendTriggerMessage(kOnTriggerExit, *event.trigger, *event.other);
        }
        else if (event.status == physx::PxPairFlag::eNOTIFY_TOUCH_FOUND)
        {
            TriggerPairMap& map =
                WantsStays(*event.trigger) || WantsStays(*event.other) ? m_TriggerStayPairs : m_TriggerQuietPairs;
            // Stored before the enter message, and the loop below runs in the same call, so a new
            // stay pair can get its first stay right after its enter.
            map[key] = TriggerPairValue{event.trigger, event.other, true};
            SendTriggerMessage(kOnTriggerEnter, *event.trigger, *event.other);
        }
    }
    for (auto entry = m_TriggerStayPairs.begin(); entry != m_TriggerStayPairs.end();)
    {
        TriggerPairValue& value = entry->second;
        value.isNew = false;
        // A collider that has replaced its shape no longer matches the key; the pair is dropped
        // without an exit message.
        if (value.trigger->GetShape() != entry->first.first || value.other->GetShape() != entry->first.second)
        {
            entry = m_TriggerStayPairs.erase(entry);
            continue;
        }
        // A handler may add or end pairs; the next entry is found by key.
        const TriggerPairKey key = entry->first;
        SendTriggerMessage(kOnTriggerStay, *value.trigger, *value.other);
        // Works even if a handler erased this entry or its neighbour, where a kept iterator would
        // dangle. With keys A, B, C and B erased during A's message, C comes next.
        entry = m_TriggerStayPairs.upper_bound(key);
    }
}

// Copies matching pairs and leaves the quiet ones in place, so the loop does not change the map it
// walks.
template <class Matches> void PhysicsManager::PromoteTriggerPairsWhere(Matches matches)
{
    for (const auto& [key, value] : m_TriggerQuietPairs)
        if (matches(value))
            m_TriggerStayPairs[key] = TriggerPairValue{value.trigger, value.other, true};
}

void PhysicsManager::PromoteTriggerPairs(const Collider& collider)
{
    PromoteTriggerPairsWhere(
        [&collider](const TriggerPairValue& value) { return value.trigger == &collider || value.other == &collider; });
}

void PhysicsManager::PromoteTriggerPairs(const Rigidbody& body)
{
    PromoteTriggerPairsWhere([&body](const TriggerPairValue& value) {
        return value.trigger->GetRigidbody() == &body || value.other->GetRigidbody() == &body;
    });
}

void PhysicsManager::ForgetTriggerPairs(const Collider& collider)
{
    std::erase_if(m_TriggerQuietPairs, [&collider](const auto& entry) { return Involves(entry, collider); });
}

// Finds pairs through the colliders' current body, so it matches nothing once they are detached
// from it.
void PhysicsManager::ForgetTriggerPairs(const Rigidbody& body)
{
    std::erase_if(m_TriggerQuietPairs, [&body](const auto& entry) {
        return entry.second.trigger->GetRigidbody() == &body || entry.second.other->GetRigidbody() == &body;
    });
}

// Has to run before the collider is destroyed: stay pairs and queued events hold plain pointers
// that SendTriggerReports dereferences.
void PhysicsManager::ForgetCollider(const Collider& collider)
{
    ForgetTriggerPairs(collider);
    const auto involves = [&collider](const auto& entry) {
        return Involves(entry, collider);
    };
    std::erase_if(m_TriggerStayPairs, involves);
    std::erase_if(m_TriggerEvents, [&collider](const TriggerEvent& event) {
        return event.trigger == &collider || event.other == &collider;
    });
}
