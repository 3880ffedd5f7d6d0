// ParticleCollisionEvents: the collisions a system's particles had with
// colliders during an update, for the "OnParticleCollision" messages. Two
// lists take turns: the collision module fills the current one during the
// update, and the frame's end takes it out to send the messages while the
// other list takes the next update's events.
#pragma once

#include <cstdint>

#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Numerics/Vector3.h"

struct ParticleCollisionEvent
{
    Vector3f intersection;
    Vector3f normal;
    Vector3f velocity;
    // A value the collision module gives the event.
    uint32_t colliderUserValue = 0;
    int32_t colliderInstanceID = 0;
};

using ParticleCollisionEventList = DynamicArray<ParticleCollisionEvent>;

class ParticleCollisionEvents
{
public:
    ParticleCollisionEventList& GetCurrent() { return m_Lists[m_Current]; }
    const ParticleCollisionEventList& GetCurrent() const { return m_Lists[m_Current]; }
    void Add(const ParticleCollisionEvent& event) { GetCurrent().push_back(event); }
    // By collider instance ID, ascending, so each collider's events lie
    // together (their order among themselves is not kept).
    void SortCurrent();
    // Flips the lists: the list filled so far is moved out to the caller,
    // so nothing the messages' handlers do to the buffer reaches it, and the
    // other one, emptied, becomes current.
    ParticleCollisionEventList TakeFilled();
    // Hands a taken list's storage back, emptied, for the next flip to reuse.
    void GiveBack(ParticleCollisionEventList&& list);
    // Frees both lists.
    void Release();

private:
    ParticleCollisionEventList m_Lists[2];
    int m_Current = 0;
};
