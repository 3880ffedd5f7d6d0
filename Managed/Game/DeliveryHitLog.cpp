#include "Managed/Game/DeliveryHitLog.h"

namespace bookstore
{
namespace
{
// Surfaces this upright carry the stocker rather than stop it.
constexpr float kGroundNormal = 0.7f;
}  // namespace

void DeliveryHitLog::OnControllerColliderHit(ControllerColliderHit* hit)
{
    const Ref<Collider> collider = hit->collider();
    if (!collider || hit->normal().y > kGroundNormal)
        return;
    Debug::Log("The stocker touches {}", collider->gameObject()->name());
}
}  // namespace bookstore

OSTRAC_GAME_CLASS(bookstore::DeliveryHitLog, MoxelEngine::MonoBehaviour) {}
