// Sending the collision messages of the particle systems.
#include "Runtime/ParticleSystem/ParticleCollisionMessages.h"

#include <utility>

#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ImmediateDestructionGuard.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemManager.h"

namespace
{
constexpr int32_t kNoCollider = -1;

// The system of this ID while it still wants messages: alive, on an
// active game object, its collision module asking for them.
ParticleSystem* FindMessagingSystem(int32_t instanceID)
{
    auto* system = DynamicObjectCast<ParticleSystem>(Object::IDToPointer(instanceID));
    if (system == nullptr || system->GetGameObjectPtr() == nullptr || !system->GetGameObject().IsActive())
        return nullptr;
    const CollisionModule& collision = system->GetCollisionModule();
    return collision.enabled && collision.collisionMessages ? system : nullptr;
}

Moxel::GameObject* FindColliderGameObject(int32_t instanceID)
{
    auto* component = DynamicObjectCast<Moxel::Component>(Object::IDToPointer(instanceID));
    return component != nullptr ? component->GetGameObjectPtr() : nullptr;
}

void SendCollision(Moxel::GameObject& receiver, Moxel::GameObject& other)
{
    MessageData data = MessageData::ForObject(&other, Moxel::GameObject::kClassID);
    receiver.SendMessageAny(kOnParticleCollision, data);
}
}  // namespace

void SendCollisionMessages(ParticleSystem& system)
{
    const int32_t systemID = system.GetInstanceID();
    // Out of the buffer: a handler that deactivates the system clears it.
    ParticleCollisionEventList events = system.GetParticles().collisionEvents.TakeFilled();
    // Scripts destroy with Destroy meanwhile, which waits for the frame's end.
    ImmediateDestructionGuard guard;
    int32_t lastSent = kNoCollider;
    for (const ParticleCollisionEvent& event : events)
    {
        // The list is sorted by collider: one message per collider.
        if (event.colliderInstanceID == lastSent)
            continue;
        ParticleSystem* live = FindMessagingSystem(systemID);
        if (live == nullptr)
            break;
        Moxel::GameObject* collider = FindColliderGameObject(event.colliderInstanceID);
        if (collider == nullptr)
            continue;
        lastSent = event.colliderInstanceID;
        SendCollision(live->GetGameObject(), *collider);
        live = FindMessagingSystem(systemID);
        collider = FindColliderGameObject(event.colliderInstanceID);
        if (live == nullptr)
            break;
        if (collider != nullptr)
            SendCollision(*collider, live->GetGameObject());
    }
    if (ParticleSystem* live = FindMessagingSystem(systemID); live != nullptr)
        live->GetParticles().collisionEvents.GiveBack(std::move(events));
}

void SendListedCollisionMessages(const ParticleSystemManager& manager)
{
    // By instance ID: the handlers may take systems off the list, or add some.
    DynamicArray<int32_t> systemIDs(kMemTempAllocId);
    systemIDs.reserve(manager.GetCount());
    for (size_t i = 0; i < manager.GetCount(); ++i)
        systemIDs.push_back(manager.Get(i).GetInstanceID());
    for (int32_t id : systemIDs)
        if (ParticleSystem* system = FindMessagingSystem(id))
            SendCollisionMessages(*system);
}
