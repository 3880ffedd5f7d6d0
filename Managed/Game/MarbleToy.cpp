#include "Managed/Game/MarbleToy.h"

#include "Managed/Game/NewTouch.h"
#include "Platform/ScriptRuntime/InvariantCompare.h"

namespace bookstore
{
namespace
{
// The camera picks through its own event layers, whatever a script asks.
constexpr int32_t kAllLayers = -1;
// Of the toy's triggers the cups are named "Cup 1" and on; the ledge's gate
// lies over the one-way ledge; the fan's area is none of the marbles' business.
const char* const kLedgeGate = "Ledge Gate";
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
    if (flipperMotor)
    {
        flipperMotor->set_enabled(true);
        Debug::Log("Flipper fires");
    }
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
    const Ref<GameObject> touched = other->gameObject();
    const Ref<String> name = touched->name();
    if (ostrac::StartsWithInvariant(name.Get(), String::Create("Cup ").Get()))
    {
        Debug::Log("Marble {} lands in {}", number, name);
        return;
    }
    if (!name->Equals(kLedgeGate))
        return;
    // A marble landing on the ledge meets its gate from above; only one below it passes up.
    if (transform()->position().y < touched->transform()->position().y)
        Debug::Log("Marble {} passes up through the Ledge", number);
}
}  // namespace bookstore

OSTRAC_GAME_CLASS(bookstore::MarbleToy, MoxelEngine::MonoBehaviour) { OSTRAC_FIELDS(number, dropped, flipperMotor); }
