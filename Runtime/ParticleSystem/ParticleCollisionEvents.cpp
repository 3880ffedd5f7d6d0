// The two collision event lists of a particle buffer.
#include "Runtime/ParticleSystem/ParticleCollisionEvents.h"

#include <algorithm>
#include <utility>

// Keeps two event lists and an index, m_Current, naming the one being filled: taking the filled
// list flips the index, and giving it back returns its storage to the slot that is not current.
void ParticleCollisionEvents::SortCurrent()
{
    ParticleCollisionEventList& list = GetCurrent();
    std::sort(list.begin(), list.end(), [](const ParticleCollisionEvent& a, const ParticleCollisionEvent& b) {
        return a.colliderInstanceID < b.colliderInstanceID;
    });
}

ParticleCollisionEventList ParticleCollisionEvents::TakeFilled()
{
    ParticleCollisionEventList filled(std::move(m_Lists[m_Current]));
    m_Current = 1 - m_Current;
    // This slot may still hold events from an earlier turn.
    m_Lists[m_Current].clear();
    return filled;
}

void ParticleCollisionEvents::GiveBack(ParticleCollisionEventList&& list)
{
    list.clear();
    m_Lists[1 - m_Current] = std::move(list);
}

void ParticleCollisionEvents::Release()
{
    m_Lists[0] = ParticleCollisionEventList();
    m_Lists[1] = ParticleCollisionEventList();
}
