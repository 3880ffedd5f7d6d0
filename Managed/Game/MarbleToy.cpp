#include "Managed/Game/MarbleToy.h"

#include "Managed/Game/NewTouch.h"

namespace bookstore
{
namespace
{
// The camera picks through its own event layers, whatever a script asks.
constexpr int32_t kAllLayers = -1;
}  // namespace

void MarbleToy::Update()
{
    NewTouch touch;
    if (!dropped || !FindNewTouch(touch))
        return;
    const Ref<GameObject> picked = touch.camera->RaycastTry2D(touch.ray, Physics::kInfinity, kAllLayers);
    if (!picked || !picked->name()->Equals("Drop Lever"))
        return;
    Debug::Log("Toy tapped: {}", picked->name());
    dropped->SetActive(true);
    // One marble to drop: later taps on the lever find it gone.
    dropped = nullptr;
}

void MarbleToy::OnCollisionEnter2D(Collision2D* collision)
{
    const Ref<Collider2D> other = collision->collider();
    if (number == 0 || !other || !other->gameObject()->name()->Equals("Toy Funnel"))
        return;
    Debug::Log("Marble {} hits the funnel", number);
}

void MarbleToy::OnTriggerEnter2D(Collider2D* other)
{
    if (number == 0 || other == nullptr)
        return;
    Debug::Log("Marble {} lands in {}", number, other->gameObject()->name());
}
}  // namespace bookstore

OSTRAC_GAME_CLASS(bookstore::MarbleToy, MoxelEngine::MonoBehaviour) { OSTRAC_FIELDS(number, dropped); }
