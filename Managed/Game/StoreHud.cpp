#include "Managed/Game/StoreHud.h"

namespace bookstore
{
void StoreHud::PanelTapped() { Debug::Log("Stock panel tapped"); }

void StoreHud::Restock() { Debug::Log(("Restocked: " + std::to_string(kRestockBooks) + " books").c_str()); }
}  // namespace bookstore

OSTRAC_GAME_CLASS(bookstore::StoreHud, MoxelEngine::MonoBehaviour)
{
    OSTRAC_METHOD(PanelTapped);
    OSTRAC_METHOD(Restock);
}
