#include "Managed/Game/StoreHud.h"

namespace bookstore
{
void StoreHud::Update()
{
    if (Object::EqualsNull(dayClock.Get()))
        return;
    // A day of no length (or none given) is over at once.
    const float gone = daySeconds > 0.0f ? dayGoneAtOpening + Time::time() / daySeconds : 1.0f;
    dayClock->set_fillAmount(1.0f - Mathf::Clamp01(gone));
}

void StoreHud::PanelTapped() { Debug::Log("Stock panel tapped"); }

void StoreHud::Restock() { Debug::Log(("Restocked: " + std::to_string(kRestockBooks) + " books").c_str()); }
}  // namespace bookstore

OSTRAC_GAME_CLASS(bookstore::StoreHud, MoxelEngine::MonoBehaviour)
{
    OSTRAC_FIELDS(dayClock, daySeconds, dayGoneAtOpening);
    OSTRAC_METHOD(PanelTapped);
    OSTRAC_METHOD(Restock);
}
