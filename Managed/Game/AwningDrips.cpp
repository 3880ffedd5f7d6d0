/*
 * Logs the first particle hit on an object named exactly "Floor"; the landed flag then turns every
 * later hit away.
 */
#include "Managed/Game/AwningDrips.h"

namespace bookstore
{
namespace
{
const char* const kFloor = "Floor";
}  // namespace

void AwningDrips::OnParticleCollision(GameObject* other)
{
    if (landed || other == nullptr || !other->name()->Equals(kFloor))
        return;
    landed = true;
    Debug::Log("A drip lands on {}", other->name());
}
}  // namespace bookstore

OSTRAC_GAME_CLASS(bookstore::AwningDrips, MoxelEngine::MonoBehaviour) {}
