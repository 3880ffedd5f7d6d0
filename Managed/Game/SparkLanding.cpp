/*
 * Logs the first particle hit on the object named by kCounter; landed then blocks further reports
 * until OnEnable clears it.
 */
#include "Managed/Game/SparkLanding.h"

namespace bookstore
{
namespace
{
const char* const kCounter = "Bell Counter";
}  // namespace

void SparkLanding::OnEnable() { landed = false; }

void SparkLanding::OnParticleCollision(GameObject* other)
{
    if (landed || other == nullptr || !other->name()->Equals(kCounter))
        return;
    landed = true;
    Debug::Log("A spark lands on {}", other->name());
}
}  // namespace bookstore

OSTRAC_GAME_CLASS(bookstore::SparkLanding, MoxelEngine::MonoBehaviour) {}
